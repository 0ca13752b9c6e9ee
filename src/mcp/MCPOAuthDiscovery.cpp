#include "mcp/MCPOAuth.h"

#include "mcp/MCPOAuthRequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace MCPOAuth {
namespace {

using namespace MCPOAuthRequests;

QString addressText(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery);
}

std::optional<QUrl> parsedAddress(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Every address the sign-in talks to or sends the browser to must be https (or loopback http).
QUrl acceptedOrThrow(const QUrl &url)
{
    if (!isAcceptedEndpoint(url))
        throw OAuthError::discoveryFailed(addressText(url) + QStringLiteral(" is not an https address."));
    return url;
}

QCoro::Task<QJsonObject> fetchJSON(QUrl url)
{
    QCoro::Task<Answer> fetching = exchange({keyedRequest(url, timeoutSeconds), "GET", {}});
    const Answer answer = co_await std::move(fetching);
    const std::optional<QJsonObject> object = jsonObject(answer);
    if (!object)
        throw OAuthError::discoveryFailed(addressText(url) + QStringLiteral(" didn't return valid metadata."));
    co_return *object;
}

// The address in the first `resource_metadata="…"` of a WWW-Authenticate value.
std::optional<QUrl> resourceMetadataAddress(const QByteArray &wwwAuthenticate)
{
    static const QByteArray marker = QByteArrayLiteral("resource_metadata=\"");
    const qsizetype start = wwwAuthenticate.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + marker.size();
    const qsizetype end = wwwAuthenticate.indexOf('"', from);
    if (end < 0)
        return std::nullopt;
    return parsedAddress(QString::fromUtf8(wwwAuthenticate.mid(from, end - from)));
}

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
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString path = endpoint.path();
    return path == base || path.startsWith(base + u'/') || (base.isEmpty() && path.isEmpty());
}

} // namespace

QCoro::Task<ServerMetadata> discover(QUrl mcpEndpoint)
{
    acceptedOrThrow(mcpEndpoint);
    const QJsonObject probeBody{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", QJsonObject()}};
    HttpRequest probe = post(mcpEndpoint, "application/json", QJsonDocument(probeBody).toJson(QJsonDocument::Compact));
    probe.request.setRawHeader("Accept", "application/json, text/event-stream");
    QCoro::Task<Answer> probing = exchange(std::move(probe), false);
    const Answer answer = co_await std::move(probing);
    const std::optional<QUrl> resourceMetadata =
        answer.status == 401 ? resourceMetadataAddress(answer.wwwAuthenticate) : std::nullopt;
    if (!resourceMetadata)
        throw OAuthError::discoveryFailed(QStringLiteral("this server didn't advertise an OAuth discovery document."));

    QCoro::Task<QJsonObject> fetchingResource = fetchJSON(acceptedOrThrow(*resourceMetadata));
    const QJsonObject protectedResource = co_await std::move(fetchingResource);
    const QJsonArray servers = protectedResource.value("authorization_servers").toArray();
    const std::optional<QUrl> issuer = servers.isEmpty() ? std::nullopt : parsedAddress(servers.first());
    if (!issuer)
        throw OAuthError::discoveryFailed(QStringLiteral("no authorization server was listed."));
    acceptedOrThrow(*issuer);
    QString resource = mcpEndpoint.toString(QUrl::FullyEncoded);
    if (const QJsonValue named = protectedResource.value("resource"); named.isString()) {
        if (!namesEndpoint(QUrl(named.toString(), QUrl::StrictMode), mcpEndpoint))
            throw OAuthError::discoveryFailed(QStringLiteral("the service's metadata is for another address (")
                                              + named.toString() + QStringLiteral(")."));
        resource = named.toString();
    }

    QCoro::Task<QJsonObject> fetchingServer = fetchJSON(wellKnownAuthServerMetadataURL(*issuer));
    const QJsonObject server = co_await std::move(fetchingServer);
    const std::optional<QUrl> namedIssuer = parsedAddress(server.value("issuer"));
    if (!namedIssuer || *namedIssuer != *issuer)
        throw OAuthError::discoveryFailed(QStringLiteral("the authorization server's metadata names another issuer."));
    const std::optional<QUrl> authorization = parsedAddress(server.value("authorization_endpoint"));
    const std::optional<QUrl> token = parsedAddress(server.value("token_endpoint"));
    if (!authorization || !token)
        throw OAuthError::discoveryFailed(QStringLiteral("the authorization server's metadata was missing required endpoints."));
    std::optional<QUrl> registration = parsedAddress(server.value("registration_endpoint"));
    if (registration)
        acceptedOrThrow(*registration);
    co_return ServerMetadata{acceptedOrThrow(*authorization), acceptedOrThrow(*token), registration, resource};
}

QCoro::Task<ClientCredentials> registerClient(ServerMetadata metadata, QString redirectURI)
{
    if (!metadata.registrationEndpoint)
        throw OAuthError::registrationFailed(
            QStringLiteral("this server requires a pre-registered client, which Ovri doesn't have for it yet."));
    const QJsonObject body{
        {"client_name", "Ovri"},
        {"redirect_uris", QJsonArray{redirectURI}},
        {"grant_types", QJsonArray{"authorization_code", "refresh_token"}},
        {"response_types", QJsonArray{"code"}},
        {"token_endpoint_auth_method", "none"},
    };
    QCoro::Task<Answer> registering = exchange(post(*metadata.registrationEndpoint, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact)));
    const Answer answer = co_await std::move(registering);
    const std::optional<QJsonObject> object = jsonObject(answer);
    if (!object || !object->value("client_id").isString())
        throw OAuthError::registrationFailed(bodyText(answer.body));
    const QJsonValue secret = object->value("client_secret");
    co_return ClientCredentials{object->value("client_id").toString(),
                                secret.isString() ? std::optional<QString>(secret.toString()) : std::nullopt};
}

} // namespace MCPOAuth
