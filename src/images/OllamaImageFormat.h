#pragma once

#include "core/CancellationToken.h"
#include "images/GeneratedImageResult.h"

#include <QCoroTask>
#include <QString>

// The local Ollama server's image models.
namespace OllamaImageFormat {

// POSTs Ollama's "/api/generate" on its loopback port, unstreamed; the picture is the base64 text of the
// answer's "image". Throws ImageGenerationError or NetworkError (see ImageRequests::generate).
QCoro::Task<GeneratedImageResult> generate(QString model, QString prompt, CancellationToken cancel = {});

} // namespace OllamaImageFormat
