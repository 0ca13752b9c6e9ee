/*
 * Decodes Ollama's list of installed models strictly, all or nothing. decode walks the array,
 * modelFrom and detailsFrom build each entry, and a DecodeError thrown on the way ends the whole
 * reading, so one bad entry discards the list.
 */
#include "local/OllamaTags.h"

#include "core/JsonFields.h"

namespace {

using namespace JsonFields;

OllamaTags::Details detailsFrom(const QJsonObject &object)
{
    const std::optional<qint64> context = optionalInt64(object, "context_length");
    // The range is tested before the value is narrowed to int below; 2147483648, one above the
    // largest 32-bit int, is refused rather than wrapped.
    if (context && (*context < 0 || *context > std::numeric_limits<int>::max()))
        throw DecodeError(QStringLiteral("context_length"));
    return {optionalString(object, "family"), optionalString(object, "parameter_size"),
            optionalString(object, "quantization_level"), context ? std::optional<int>(int(*context)) : std::nullopt};
}

OllamaTags::Model modelFrom(const QJsonObject &object)
{
    OllamaTags::Model model{requiredString(object, "name"), optionalInt64(object, "size"),
                            optionalString(object, "remote_host"), std::nullopt, std::nullopt};
    const QJsonValue details = object.value("details");
    // A missing or null "details" leaves the field empty, and "capabilities" below is treated
    // likewise; any other value must have the right type.
    if (!details.isUndefined() && !details.isNull())
        model.details = detailsFrom(requiredObject(object, "details"));
    const QJsonValue capabilities = object.value("capabilities");
    if (!capabilities.isUndefined() && !capabilities.isNull())
        model.capabilities = requiredStringList(object, "capabilities");
    return model;
}

} // namespace

std::optional<OllamaTags> OllamaTags::decode(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    // DecodeError stops here, so callers see an empty result instead of that exception.
    try {
        OllamaTags tags;
        for (const QJsonValue &value : requiredArray(document.object(), "models")) {
            if (!value.isObject())
                return std::nullopt;
            tags.models.append(modelFrom(value.toObject()));
        }
        return tags;
    } catch (const DecodeError &) {
        return std::nullopt;
    }
}
