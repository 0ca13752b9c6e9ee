#pragma once

#include <QString>
#include <array>
#include <optional>

// The request format of an image connection; stored as the case name.
enum class ImageWireFormat { openAICompatible, automatic1111 };

// Every format in the order pickers list them.
const std::array<ImageWireFormat, 2> &allImageWireFormats();

QString rawValue(ImageWireFormat format);
std::optional<ImageWireFormat> imageWireFormatFromRawValue(const QString &value);

// "Cloud API (OpenAI-style)" or "Local Server": the label of the format wherever it is shown.
QString displayLabel(ImageWireFormat format);
