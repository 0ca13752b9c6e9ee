#pragma once

#include "core/APIModel.h"
#include "core/CancellationToken.h"
#include "images/GeneratedImageResult.h"

#include <QCoroTask>
#include <QList>

// The Tavo service's image models: their list and their pictures.
namespace TavoImageModels {

// The models of the service's list whose type is "image" (any case), in the order listed. Sends no key.
// Never throws: an empty list on any failure.
QCoro::Task<QList<APIModel>> fetchAvailable();

// Asks the service's "images/generations" for a picture, which its answer gives by address ("url").
// Throws ImageGenerationError or NetworkError (see ImageRequests::generate).
QCoro::Task<GeneratedImageResult> generate(QString model, QString prompt, QString apiKey, CancellationToken cancel = {});

} // namespace TavoImageModels
