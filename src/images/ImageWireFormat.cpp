/*
 * Maps image formats to and from their stored text through one table, and gives pickers their
 * order and labels.
 */
#include "images/ImageWireFormat.h"

#include "core/JsonFields.h"

namespace {

const JsonFields::EnumTable<ImageWireFormat, 2> kRawValues = {{
    {ImageWireFormat::openAICompatible, QLatin1String("openAICompatible")},
    {ImageWireFormat::automatic1111, QLatin1String("automatic1111")},
}};

} // namespace

const std::array<ImageWireFormat, 2> &allImageWireFormats()
{
    // Static, because callers get a reference that must outlive the call.
    static const std::array<ImageWireFormat, 2> formats = {ImageWireFormat::openAICompatible,
                                                           ImageWireFormat::automatic1111};
    return formats;
}

QString rawValue(ImageWireFormat format)
{
    return JsonFields::enumText(kRawValues, format);
}

std::optional<ImageWireFormat> imageWireFormatFromRawValue(const QString &value)
{
    return JsonFields::enumFromText(kRawValues, value);
}

QString displayLabel(ImageWireFormat format)
{
    // A format other than openAICompatible gets the second label, so a third format would need its
    // own case here.
    return format == ImageWireFormat::openAICompatible ? QStringLiteral("Cloud API (OpenAI-style)")
                                                       : QStringLiteral("Local Server");
}
