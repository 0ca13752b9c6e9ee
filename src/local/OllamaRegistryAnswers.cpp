/*
 * Picks the size, the configuration digest and the specifications out of the registry's JSON
 * without any network access. Missing or mistyped fields become 0 or an absent value, never an
 * error.
 */
#include "local/OllamaRegistryAnswers.h"

#include "local/JsonCount.h"
#include "local/ModelNames.h"

#include <QJsonArray>

namespace OllamaRegistryAnswers {
namespace {

qint64 sizeOf(const QJsonValue &object)
{
    return JsonCount::of(object.toObject().value("size")).value_or(0);
}

std::optional<QString> textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

std::optional<qint64> manifestSize(const QJsonObject &manifest)
{
    // A configuration of 500 bytes with layers of 1000 and 2000 gives 3500.
    qint64 total = sizeOf(manifest.value("config"));
    for (const QJsonValue &layer : manifest.value("layers").toArray())
        total = JsonCount::sum(total, sizeOf(layer));
    if (total < 1)
        return std::nullopt;
    return total;
}

std::optional<QString> configDigest(const QJsonObject &manifest)
{
    const std::optional<QString> digest = textOf(manifest.value("config").toObject(), "digest");
    // The colon is swapped only in a copy, because isSafePath refuses it: "sha256:ab" is tested as
    // "sha256-ab" but returned as it was.
    if (!digest || !ModelNames::isSafePath(QString(*digest).replace(QLatin1Char(':'), QLatin1Char('-'))))
        return std::nullopt;
    return digest;
}

std::optional<OllamaModelSpecs> specs(const QJsonObject &config)
{
    // The values fill the struct by position, so reordering the fields of OllamaModelSpecs would
    // silently mix them up.
    OllamaModelSpecs specs{textOf(config, "model_type"), textOf(config, "file_type"), textOf(config, "model_family")};
    if (!specs.paramSize && !specs.quantization && !specs.family)
        return std::nullopt;
    return specs;
}

} // namespace OllamaRegistryAnswers
