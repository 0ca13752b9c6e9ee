/*
 * Sorts an address by the first rule that fits: served pages load in any frame, then subframes and
 * the main frame go separate ways.
 */
#include "workspace/PreviewNavigation.h"

#include "platform/LinkOpener.h"

namespace {
bool isWebPage(const QUrl &url)
{
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}
} // namespace

PreviewNavigation::Decision PreviewNavigation::decide(const QUrl &url, bool isMainFrame, bool linkClicked,
                                                      const std::function<bool(const QUrl &)> &isServed)
{
    if (isServed(url))
        return Decision::load;
    // The two about: addresses have no host, so isWebPage() alone would refuse them.
    if (!isMainFrame)
        return isWebPage(url) || url == QUrl(QStringLiteral("about:blank")) || url == QUrl(QStringLiteral("about:srcdoc"))
                   ? Decision::load
                   : Decision::refuse;
    // Without a clicked link even an openable address is refused.
    return linkClicked && LinkOpener::isOpenable(url) ? Decision::openOutside : Decision::refuse;
}
