/*
 * Turns the answers met during a sign-in into checked values and does no network traffic itself.
 * In discovery the challenge header gives the address of the resource metadata, that document
 * gives the issuer and resource, and the issuer's own document must name the same issuer before
 * its endpoints are taken. Metadata documents that fall short throw OAuthError, while the header,
 * registration and token readers return nullopt and leave the error to their caller.
 */
#include "mcp/MCPOAuthAnswers.h"

#include <QJsonArray>
#include <algorithm>

namespace MCPOAuthAnswers {
namespace {

using MCPOAuth::OAuthError;

// An "expires_in" is taken up to a century either way, which keeps the moment within what a date holds.
constexpr double maxExpiresInSeconds = 100.0 * 365 * 24 * 3600;

// A missing key, a value that is not text and a relative address such as /token all give nullopt,
// so callers need one check for the lot.
std::optional<QUrl> parsedAddress(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Makes an implied port equal to a written one: an https address without a port and one with 443
// both give 443.
int effectivePort(const QUrl &url)
{
    return url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// Whether a protected resource's identifier covers the MCP endpoint: the same origin, and the endpoint's
// path at or below the resource's path.
bool namesEndpoint(const QUrl &resource, const QUrl &endpoint)
{
    if (resource.scheme().compare(endpoint.scheme(), Qt::CaseInsensitive) != 0
        || resource.host().compare(endpoint.host(), Qt::CaseInsensitive) != 0
        || effectivePort(resource) != effectivePort(endpoint) || resource.hasFragment())
        return false;
    QString base = resource.path();
    // Trailing slashes go so that /mcp/ and /mcp cover the same paths. The slash added back in the
    // comparison below keeps whole segments apart: /mcp covers /mcp/v1 but not /mcpx.
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString path = endpoint.path();
    return path == base || path.startsWith(base + u'/') || (base.isEmpty() && path.isEmpty());
}

} // namespace

QUrl acceptedOrThrow(const QUrl &url)
{
    // Hands the address back unchanged so that the check can sit inside a larger expression. The
    // message leaves out the query.
    if (!MCPOAuth::isAcceptedEndpoint(url))
        throw OAuthError::discoveryFailed(url.toString(QUrl::RemoveQuery) + QStringLiteral(" is not an https address."));
    return url;
}

std::optional<QUrl> resourceMetadataAddress(const QByteArray &wwwAuthenticate)
{
    static const QByteArray marker = QByteArrayLiteral("resource_metadata=\"");
    const qsizetype start = wwwAuthenticate.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + marker.size();
    // The value runs to the next quote, so parameters after it are ignored; without a closing
    // quote there is no address.
    const qsizetype end = wwwAuthenticate.indexOf('"', from);
    if (end < 0)
        return std::nullopt;
    return parsedAddress(QString::fromUtf8(wwwAuthenticate.mid(from, end - from)));
}

ProtectedResource protectedResource(const QJsonObject &metadata, const QUrl &mcpEndpoint)
{
    const QJsonArray servers = metadata.value("authorization_servers").toArray();
    // Only the first listed server is considered. If its address is unusable, discovery fails even
    // when others follow.
    const std::optional<QUrl> issuer = servers.isEmpty() ? std::nullopt : parsedAddress(servers.first());
    if (!issuer)
        throw OAuthError::discoveryFailed(QStringLiteral("no authorization server was listed."));
    acceptedOrThrow(*issuer);
    // The endpoint itself is the fallback when the document names no resource as text. A named
    // resource must cover the endpoint, and is then passed on in the document's own spelling.
    QString resource = mcpEndpoint.toString(QUrl::FullyEncoded);
    if (const QJsonValue named = metadata.value("resource"); named.isString()) {
        if (!namesEndpoint(QUrl(named.toString(), QUrl::StrictMode), mcpEndpoint))
            throw OAuthError::discoveryFailed(QStringLiteral("the service's metadata is for another address (")
                                              + named.toString() + QStringLiteral(")."));
        resource = named.toString();
    }
    return {*issuer, resource};
}

MCPOAuth::ServerMetadata serverMetadata(const QJsonObject &metadata, const QUrl &issuer, const QString &resource)
{
    const std::optional<QUrl> namedIssuer = parsedAddress(metadata.value("issuer"));
    // Ties the document to the issuer it was fetched for; without this, the endpoints of a
    // different issuer could be taken over.
    if (!namedIssuer || *namedIssuer != issuer)
        throw OAuthError::discoveryFailed(QStringLiteral("the authorization server's metadata names another issuer."));
    const std::optional<QUrl> authorization = parsedAddress(metadata.value("authorization_endpoint"));
    const std::optional<QUrl> token = parsedAddress(metadata.value("token_endpoint"));
    if (!authorization || !token)
        throw OAuthError::discoveryFailed(QStringLiteral("the authorization server's metadata was missing required endpoints."));
    // Registration is optional: a missing or unreadable address stays empty and registerClient()
    // refuses later, but a readable one that is not accepted throws here.
    std::optional<QUrl> registration = parsedAddress(metadata.value("registration_endpoint"));
    if (registration)
        acceptedOrThrow(*registration);
    return {acceptedOrThrow(*authorization), acceptedOrThrow(*token), registration, resource};
}

std::optional<MCPOAuth::ClientCredentials> clientCredentials(const QJsonObject &answer)
{
    if (!answer.value("client_id").isString())
        return std::nullopt;
    const QJsonValue secret = answer.value("client_secret");
    return MCPOAuth::ClientCredentials{answer.value("client_id").toString(),
                                       secret.isString() ? std::optional<QString>(secret.toString()) : std::nullopt};
}

std::optional<MCPOAuth::Tokens> tokens(const QJsonObject &answer, const QDateTime &readAt)
{
    if (!answer.value("access_token").isString())
        return std::nullopt;
    MCPOAuth::Tokens tokens{answer.value("access_token").toString(), std::nullopt, std::nullopt};
    if (const QJsonValue refresh = answer.value("refresh_token"); refresh.isString())
        tokens.refreshToken = refresh.toString();
    if (const QJsonValue expiresIn = answer.value("expires_in"); expiresIn.isDouble()) {
        // Clamped before the cast, because converting a double beyond the range of qint64 is
        // undefined. An answer of 1e300 becomes 3153600000 seconds, and its milliseconds still fit
        // easily; an ordinary 3600 becomes 3600000 ms after readAt.
        const double seconds = std::clamp(expiresIn.toDouble(), -maxExpiresInSeconds, maxExpiresInSeconds);
        tokens.expiresAt = readAt.addMSecs(qint64(seconds * 1000));
    }
    return tokens;
}

} // namespace MCPOAuthAnswers
