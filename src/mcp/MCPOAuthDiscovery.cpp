/*
 * Makes the requests that open a sign-in: finding an endpoint's authorization server and
 * registering the application there. discover() chains a probe, the protected-resource document
 * and the server's metadata, taking the second and third address from the answer before. Its
 * result supplies the registration endpoint registerClient() posts to. MCPOAuthAnswers does the
 * reading and checking of values, while missing ones are turned into an OAuthError here.
 */
#include "mcp/MCPOAuth.h"

#include "mcp/MCPOAuthAnswers.h"
#include "mcp/MCPOAuthRequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace MCPOAuth {
namespace {

using namespace MCPOAuthRequests;
using MCPOAuthAnswers::acceptedOrThrow;

// Leaves the query out of addresses that end up in error texts.
QString addressText(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery);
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

} // namespace

QCoro::Task<ServerMetadata> discover(QUrl mcpEndpoint)
{
    acceptedOrThrow(mcpEndpoint);
    const QJsonObject probeBody{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", QJsonObject()}};
    HttpRequest probe = post(mcpEndpoint, "application/json", QJsonDocument(probeBody).toJson(QJsonDocument::Compact));
    probe.request.setRawHeader("Accept", "application/json, text/event-stream");
    QCoro::Task<Answer> probing = exchange(std::move(probe), false);
    const Answer answer = co_await std::move(probing);
    // The header counts only on a 401. With another status, such as 200 or 403, discovery ends in
    // the error below.
    const std::optional<QUrl> resourceMetadata =
        answer.status == 401 ? MCPOAuthAnswers::resourceMetadataAddress(answer.wwwAuthenticate) : std::nullopt;
    if (!resourceMetadata)
        throw OAuthError::discoveryFailed(QStringLiteral("this server didn't advertise an OAuth discovery document."));

    // This address comes out of the service's answer, so it is checked before a request goes to
    // it.
    QCoro::Task<QJsonObject> fetchingResource = fetchJSON(acceptedOrThrow(*resourceMetadata));
    const QJsonObject protectedResource = co_await std::move(fetchingResource);
    const MCPOAuthAnswers::ProtectedResource resource = MCPOAuthAnswers::protectedResource(protectedResource, mcpEndpoint);

    // The issuer was checked by protectedResource(), and the metadata address keeps its scheme,
    // host and port, so it is not checked again.
    QCoro::Task<QJsonObject> fetchingServer = fetchJSON(wellKnownAuthServerMetadataURL(resource.issuer));
    const QJsonObject server = co_await std::move(fetchingServer);
    co_return MCPOAuthAnswers::serverMetadata(server, resource.issuer, resource.resource);
}

QCoro::Task<ClientCredentials> registerClient(ServerMetadata metadata, QString redirectURI)
{
    if (!metadata.registrationEndpoint)
        throw OAuthError::registrationFailed(
            QStringLiteral("this server requires a pre-registered client, which Ovri doesn't have for it yet."));
    // Asking for the method "none" registers a public client, one that does not authenticate with
    // a secret. The redirect address should be the one authorizationAddress() sends later, as
    // servers may compare the two.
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
    // An answer without a usable object and one without a text client_id end the same way, with
    // the body's text as the reason.
    const std::optional<ClientCredentials> credentials =
        object ? MCPOAuthAnswers::clientCredentials(*object) : std::nullopt;
    if (!credentials)
        throw OAuthError::registrationFailed(bodyText(answer.body));
    co_return *credentials;
}

} // namespace MCPOAuth
