#include "platform/LinkOpener.h"

#include <QDesktopServices>
#include <utility>

namespace LinkOpener {

namespace {
DesktopOpener &desktopOpener()
{
    static DesktopOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}
} // namespace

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
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return isOpenable(url) && desktopOpener()(url);
}

DesktopOpener setDesktopOpener(DesktopOpener opener)
{
    return std::exchange(desktopOpener(), std::move(opener));
}

} // namespace LinkOpener
