/*
 * Decides by scheme and host alone.
 */
#include "core/SecureAddress.h"

#include <QHostAddress>

bool SecureAddress::isHttpsOrLoopbackHttp(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Null when the host is a name, since no lookup is made.
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http")
           && (url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback()));
}
