#pragma once

#include "core/APIModel.h"

#include <QCoroTask>
#include <QList>

// The Tavo service's image models.
namespace TavoImageModels {

// Never throws; an empty list on any failure. Image generation is not available yet, so the service's
// image models are not offered and nothing is fetched.
QCoro::Task<QList<APIModel>> fetchAvailable();

} // namespace TavoImageModels
