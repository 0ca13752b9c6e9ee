/*
 * Answers QML's questions about a brand by first turning its stored value into a ProviderBrand. A
 * value that names no known brand is no error: it gets an empty source, the "sparkles" icon or an
 * invalid colour.
 */
#include "views/controls/BrandLogos.h"

#include "providers/ProviderBrand.h"
#include "views/controls/BrandLogoSource.h"

bool BrandLogos::isMakersOwn(const QString &brand) const
{
    return providerBrandFromRawValue(brand) == ProviderBrand::tavo;
}

QString BrandLogos::logoSource(const QString &brand, bool dark) const
{
    const auto known = providerBrandFromRawValue(brand);
    if (!known)
        return {};
    const auto name = logoAssetName(*known, dark ? LogoColorScheme::dark : LogoColorScheme::light);
    // Empty in two cases: the brand has no artwork name for this scheme, or the named image
    // doesn't load.
    return name ? BrandLogoSource::url(*name) : QString();
}

bool BrandLogos::hasLogo(const QString &assetName) const
{
    return BrandLogoSource::ships(assetName);
}

QString BrandLogos::fallbackIcon(const QString &brand) const
{
    const auto known = providerBrandFromRawValue(brand);
    // The leading :: is needed, as the plain name would find this method instead of the free
    // function.
    return known ? ::fallbackIcon(*known) : QStringLiteral("sparkles");
}

QColor BrandLogos::accentColor(const QString &brand) const
{
    const auto known = providerBrandFromRawValue(brand);
    return known ? ::accentColor(*known) : QColor();
}
