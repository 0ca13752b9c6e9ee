#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

// What the registry tells about a model before it is pulled.
struct OllamaModelSpecs {
    std::optional<QString> paramSize;
    std::optional<QString> quantization;
    std::optional<QString> family;
    bool operator==(const OllamaModelSpecs &) const = default;
};

// Lookups in the public Ollama model registry: a model's image manifest gives its download size, the
// configuration blob it points to gives its specifications. Every failure is an absent result; nothing is
// kept between calls. Model names and tags must be plain name segments (ModelNames).
namespace OllamaRegistry {

// The registry's base address; OVRI_OLLAMA_REGISTRY_URL, when set, points it elsewhere (a mirror, tests).
QUrl endpoint();

// "model" or "model:tag" (tag "latest" when none) as the manifest's address; nothing for an empty name or
// one that is not plain segments.
std::optional<QUrl> manifestURL(const QString &name);

QCoro::Task<std::optional<qint64>> fetchSize(QString name);
QCoro::Task<std::optional<OllamaModelSpecs>> fetchSpecs(QString name);

} // namespace OllamaRegistry
