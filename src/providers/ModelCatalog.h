#pragma once

#include "providers/ProviderBrand.h"

#include <QString>

// What the application can tell from a model id alone.
namespace ModelCatalog {

// The maker of the model, by ordered name rules on the lower-cased id; `tavo` when no rule holds.
ProviderBrand brand(const QString &modelId);

// Whether images the user attached may be sent to the model.
bool supportsVision(const QString &modelId);

} // namespace ModelCatalog
