#pragma once

#include <QString>
#include <array>
#include <optional>

// The request format a custom provider speaks at its base address. The stored value is the case name.
enum class APIRequestFormat { openAICompatible, anthropicMessages, googleGemini };

// Every format in the order pickers list them.
const std::array<APIRequestFormat, 3> &allAPIRequestFormats();

QString rawValue(APIRequestFormat format);
std::optional<APIRequestFormat> apiRequestFormatFromRawValue(const QString &value);
