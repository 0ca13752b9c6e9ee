#pragma once

#include "providers/APIRequestFormat.h"

#include <QByteArray>
#include <QStringList>

namespace CustomProviderAPIService {

// The model ids of a provider's model-list answer in the given request format, in its order: the "id" of
// every entry of "data" (OpenAI-style and Anthropic), or the "name" of every entry of "models" without its
// "models/" prefix (Gemini). Throws DecodeError when the answer has another shape.
QStringList modelIds(const QByteArray &body, APIRequestFormat format);

} // namespace CustomProviderAPIService
