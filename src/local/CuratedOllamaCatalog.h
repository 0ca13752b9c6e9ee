#pragma once

#include "providers/ProviderBrand.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// One model of the curated Ollama catalogue, identified by its name.
struct CuratedOllamaModel {
    QString name; // the Ollama name to pull, optionally with ":" and a tag
    QString blurb;
    QString approxSize; // shown as written
    qint64 sizeBytes = 0;
    std::optional<ProviderBrand> brand;
    QString category;

    bool operator==(const CuratedOllamaModel &) const = default;
};

struct CuratedCatalog {
    QStringList categoryOrder; // only these categories are shown, in this order
    QList<CuratedOllamaModel> models; // in file order
};

// The catalogue of Ollama models shipped with the application ("CuratedOllamaModels.json").
namespace CuratedOllamaCatalog {

// A catalogue that is missing or malformed; what() is the message the program stops with.
class Defect : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads and checks the catalogue file at `path`; throws Defect.
CuratedCatalog load(const QString &path);

// The shipped catalogue. A broken one is a defect of the build: the program stops with its message.
CuratedCatalog loadOrFail();

} // namespace CuratedOllamaCatalog
