#pragma once

#include "local/OllamaRegistry.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the model registry answers, read.
namespace OllamaRegistryAnswers {

// The download size of an image manifest: its configuration's and layers' sizes together (a size that is
// not a count counts nothing); nothing when that is less than 1.
std::optional<qint64> manifestSize(const QJsonObject &manifest);

// The digest of the manifest's configuration blob, when it can name the blob in an address.
std::optional<QString> configDigest(const QJsonObject &manifest);

// The specifications in a configuration blob; nothing when it names none of them.
std::optional<OllamaModelSpecs> specs(const QJsonObject &config);

} // namespace OllamaRegistryAnswers
