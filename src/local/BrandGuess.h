#pragma once

#include "local/CuratedOllamaCatalog.h"

// The maker of a local model, judged from its name: the curated catalogue's entry of that name first, then
// keyword rules; community fine-tunes get none.
namespace BrandGuess {

std::optional<ProviderBrand> forName(const QString &name, const CuratedCatalog &catalog);

} // namespace BrandGuess
