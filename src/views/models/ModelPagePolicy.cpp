/*
 * Decides whether a model page's address loads in place, opens outside or is refused.
 */
#include "views/models/ModelPagePolicy.h"

#include "platform/LinkOpener.h"

bool ModelPagePolicy::isLoadable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The host test turns away web addresses that name no server.
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString ModelPagePolicy::title(const QUrl &url)
{
    const QString host = url.host();
    return host.isEmpty() ? QStringLiteral("Model") : host;
}

ModelPagePolicy::Navigation ModelPagePolicy::navigation(const QUrl &current, const QUrl &requested, bool linkClicked)
{
    if (!isLoadable(requested))
        return LinkOpener::isOpenable(requested) ? Navigation::OpenOutside : Navigation::Refuse;
    // Only a clicked link leaves for another host; a redirect still loads here. Whole hosts are
    // compared, so a subdomain counts as another.
    if (linkClicked && current.host().compare(requested.host(), Qt::CaseInsensitive) != 0)
        return Navigation::OpenOutside;
    return Navigation::Load;
}

bool ModelPagePolicy::openOutside(const QUrl &url)
{
    return LinkOpener::open(url.toString(QUrl::FullyEncoded));
}
