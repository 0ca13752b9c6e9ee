/*
 * Builds and checks the addresses of the sign-in: the loopback redirect, an issuer's metadata
 * document and the authorization request. The redirect port is the one piece of shared state, so
 * setRedirectPort() has to run before redirectURI() or authorizationAddress() for a new port to
 * appear in what they return.
 */
#include "mcp/MCPOAuth.h"

#include "core/SecureAddress.h"

#include <QUrlQuery>

namespace MCPOAuth {
namespace {

quint16 currentRedirectPort = defaultRedirectPort;

// A query value as an address's query carries it: everything but RFC 3986's unreserved characters escaped.
QString encodedValue(const QString &value)
{
    // Escaping keeps a value in one piece: a&b becomes a%26b and cannot start a parameter of its
    // own.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

quint16 redirectPort()
{
    return currentRedirectPort;
}

void setRedirectPort(quint16 port)
{
    currentRedirectPort = port;
}

QString redirectURI()
{
    return QStringLiteral("http://127.0.0.1:%1/callback").arg(currentRedirectPort);
}

bool isAcceptedEndpoint(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && SecureAddress::isHttpsOrLoopbackHttp(url);
}

QUrl wellKnownAuthServerMetadataURL(const QUrl &issuer)
{
    if (!issuer.isValid() || issuer.host().isEmpty())
        throw OAuthError::discoveryFailed(QStringLiteral("the authorization server URL was malformed."));
    QUrl address = issuer;
    // The issuer's path goes behind the well-known segment: /tenant becomes
    // /.well-known/oauth-authorization-server/tenant.
    address.setPath(QStringLiteral("/.well-known/oauth-authorization-server") + issuer.path());
    if (!address.isValid())
        throw OAuthError::discoveryFailed(QStringLiteral("couldn't build the metadata URL."));
    return address;
}

QUrl authorizationAddress(const ServerMetadata &metadata, const ClientCredentials &credentials, const PKCE &pkce,
                          const QString &state)
{
    const QList<QPair<QString, QString>> parameters{
        {"response_type", "code"},
        {"client_id", credentials.clientId},
        {"redirect_uri", redirectURI()},
        {"code_challenge", pkce.challenge},
        {"code_challenge_method", "S256"},
        {"state", state},
        {"resource", metadata.resource},
    };
    // The endpoint's own query stays (some servers name a tenant or policy there); ours follows it.
    QUrlQuery kept(metadata.authorizationEndpoint.query(QUrl::FullyEncoded));
    // Clears our names from the endpoint's query before anything is appended, so none is sent
    // twice: p=x&state=old is cut to p=x, and the new state follows later.
    for (const auto &[name, value] : parameters)
        kept.removeAllQueryItems(name);
    QString query = kept.query(QUrl::FullyEncoded);
    for (const auto &[name, value] : parameters) {
        if (!query.isEmpty())
            query += u'&';
        query += name + u'=' + encodedValue(value);
    }
    QUrl address = metadata.authorizationEndpoint;
    // The text is already percent-encoded, so it is parsed strictly, as it stands.
    address.setQuery(query, QUrl::StrictMode);
    return address;
}

} // namespace MCPOAuth
