#pragma once

#include "core/CancellationToken.h"
#include "images/GeneratedImageResult.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// Any server that speaks the OpenAI-style images API at a base address.
namespace OpenAICompatibleImageFormat {

// POSTs "images/generations" asking for base64; the first element of the answer's "data" gives the
// picture by "b64_json", or by "url" when that is missing or does not decode. A key, when given and not
// empty, goes as a bearer token. Throws ImageGenerationError or NetworkError (see ImageRequests::generate).
QCoro::Task<GeneratedImageResult> generate(QString baseURL, QString model, QString prompt,
                                           std::optional<QString> apiKey, CancellationToken cancel = {});

} // namespace OpenAICompatibleImageFormat
