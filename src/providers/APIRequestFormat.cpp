/*
 * Ties each request format to its stored text through one table used in both directions, so
 * writing and reading cannot drift apart.
 */
#include "providers/APIRequestFormat.h"

#include "core/JsonFields.h"

namespace {

// Saved connections hold these texts, so renaming one makes existing records unreadable. A new
// format needs a row here and a place in allAPIRequestFormats().
const JsonFields::EnumTable<APIRequestFormat, 3> kRawValues = {{
    {APIRequestFormat::openAICompatible, QLatin1String("openAICompatible")},
    {APIRequestFormat::anthropicMessages, QLatin1String("anthropicMessages")},
    {APIRequestFormat::googleGemini, QLatin1String("googleGemini")},
}};

} // namespace

const std::array<APIRequestFormat, 3> &allAPIRequestFormats()
{
    static const std::array<APIRequestFormat, 3> formats = {
        APIRequestFormat::openAICompatible, APIRequestFormat::anthropicMessages, APIRequestFormat::googleGemini};
    return formats;
}

QString rawValue(APIRequestFormat format)
{
    return JsonFields::enumText(kRawValues, format);
}

std::optional<APIRequestFormat> apiRequestFormatFromRawValue(const QString &value)
{
    return JsonFields::enumFromText(kRawValues, value);
}
