#include "providers/APIRequestFormat.h"

#include <utility>

namespace {

constexpr std::pair<APIRequestFormat, const char *> kRawValues[] = {
    {APIRequestFormat::openAICompatible, "openAICompatible"},
    {APIRequestFormat::anthropicMessages, "anthropicMessages"},
    {APIRequestFormat::googleGemini, "googleGemini"},
};

} // namespace

const std::array<APIRequestFormat, 3> &allAPIRequestFormats()
{
    static const std::array<APIRequestFormat, 3> formats = {
        APIRequestFormat::openAICompatible, APIRequestFormat::anthropicMessages, APIRequestFormat::googleGemini};
    return formats;
}

QString rawValue(APIRequestFormat format)
{
    for (const auto &[candidate, raw] : kRawValues)
        if (candidate == format)
            return QString::fromLatin1(raw);
    Q_UNREACHABLE();
    return {};
}

std::optional<APIRequestFormat> apiRequestFormatFromRawValue(const QString &value)
{
    for (const auto &[format, raw] : kRawValues)
        if (value == QLatin1String(raw))
            return format;
    return std::nullopt;
}
