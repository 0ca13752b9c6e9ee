#pragma once

#include "core/CancellationToken.h"
#include "images/GeneratedImageResult.h"

#include <QCoroTask>
#include <QString>

// A Stable Diffusion web UI that speaks the Automatic1111 txt2img API; it takes no key.
namespace Automatic1111ImageFormat {

// POSTs "sdapi/v1/txt2img" with the prompt; the picture is the base64 text of the answer's "images"[0].
// Throws ImageGenerationError or NetworkError (see ImageRequests::generate).
QCoro::Task<GeneratedImageResult> generate(QString baseURL, QString prompt, CancellationToken cancel = {});

} // namespace Automatic1111ImageFormat
