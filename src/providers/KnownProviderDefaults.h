#pragma once

#include "providers/ProviderBrand.h"

#include <QSet>
#include <QString>
#include <optional>

// Public base addresses and example model ids the provider editor offers for a brand.
namespace KnownProviderDefaults {

std::optional<QString> baseURL(ProviderBrand brand);
// Every address baseURL() gives for some brand: the editor treats a field holding one as untouched.
const QSet<QString> &allKnownBaseURLs();
std::optional<QString> exampleModelID(ProviderBrand brand);

} // namespace KnownProviderDefaults
