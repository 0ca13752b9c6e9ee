/*
 * Passes text from QML straight on to PlatformTerms::localized, holding no state.
 */
#include "views/controls/PlatformTermsForQml.h"

#include "core/PlatformTerms.h"

QString PlatformTermsForQml::localized(const QString &text)
{
    return PlatformTerms::localized(text);
}
