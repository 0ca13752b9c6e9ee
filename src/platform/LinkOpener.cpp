/*
 * Checks an address by scheme before handing it to the desktop.
 */
#include "platform/LinkOpener.h"

#include <QDesktopServices>

namespace LinkOpener {

bool isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    return scheme == u"mailto" && !url.path().isEmpty();
}

bool open(const QString &address)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it, so isOpenable
    // refuses it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return isOpenable(url) && QDesktopServices::openUrl(url);
}

} // namespace LinkOpener
