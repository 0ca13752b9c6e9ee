#pragma once

#include "providers/ProviderBrand.h"

#include <QString>

// Where views load a brand's shipped logo from, in its variant for the dark colour scheme: a "qrc:" address,
// or empty when the brand has no logo image (views then draw the brand's fallback symbol). Looked up once
// per brand.
QString brandLogoSource(ProviderBrand brand);
