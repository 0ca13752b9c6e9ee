#pragma once

#include "core/UserFacingError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

// The browser sign-in of the OAuth services: discovery of a service's authorization server, registration of
// the application as a public client, the one-time secrets of an authorization request, the loopback
// redirect and the token requests. Stateless; every operation talks only to the addresses it is given.
namespace MCPOAuth {

// Where an MCP endpoint's authorization server takes sign-ins and hands out tokens.
struct ServerMetadata {
    QUrl authorizationEndpoint;
    QUrl tokenEndpoint;
    std::optional<QUrl> registrationEndpoint;
    QString resource; // sent with every authorization and token request

    bool operator==(const ServerMetadata &) const = default;
};

// What a service's authorization server knows the application by. The secret is kept, never sent.
struct ClientCredentials {
    QString clientId;
    std::optional<QString> clientSecret;

    bool operator==(const ClientCredentials &) const = default;
};

struct Tokens {
    QString accessToken;
    std::optional<QString> refreshToken;
    std::optional<QDateTime> expiresAt; // when the answer was read plus its "expires_in"

    bool operator==(const Tokens &) const = default;
};

struct PKCE {
    QString verifier;  // 43 characters
    QString challenge; // base64url of SHA-256 over the verifier, 43 characters
};

// A failure of the sign-in; text() is what the plugin row shows.
class OAuthError : public UserFacingError {
public:
    enum class Kind { discoveryFailed, registrationFailed, tokenExchangeFailed, authorizationDenied, stateMismatch, timedOut };

    static OAuthError discoveryFailed(const QString &detail);
    static OAuthError registrationFailed(const QString &detail);
    static OAuthError tokenExchangeFailed(const QString &detail);
    // With the authorization server's own description of the refusal, when it gave one.
    static OAuthError authorizationDenied(const QString &description = {});
    static OAuthError stateMismatch();
    static OAuthError timedOut();

    Kind kind() const noexcept { return m_kind; }

private:
    OAuthError(Kind kind, const QString &text) : UserFacingError(text), m_kind(kind) {}
    Kind m_kind;
};

// Where the browser hands the sign-in back: a listener on the loopback interface.
inline constexpr quint16 defaultRedirectPort = 51847;
quint16 redirectPort();
// Moves the listener (and the redirect address) to another port; tests on a shared machine use a free one.
void setRedirectPort(quint16 port);
QString redirectURI();

inline constexpr std::chrono::seconds redirectTimeout{180};

// Sign-in talks to https addresses only; plain http only to this computer's loopback interface.
bool isAcceptedEndpoint(const QUrl &url);

// Finds the authorization server of an MCP endpoint: the 401 of an unauthenticated probe names the
// protected-resource metadata, which names the authorization server, whose metadata gives the endpoints.
// Throws OAuthError (discoveryFailed) or the transport's NetworkError.
QCoro::Task<ServerMetadata> discover(QUrl mcpEndpoint);
// The address of an issuer's metadata document: the well-known segment between host and path.
QUrl wellKnownAuthServerMetadataURL(const QUrl &issuer);

// Registers the application as a public client. Throws OAuthError (registrationFailed) or NetworkError.
QCoro::Task<ClientCredentials> registerClient(ServerMetadata metadata, QString redirectURI);

PKCE generatePKCE();
QString generateState();
// base64url without padding.
QString base64Url(const QByteArray &bytes);

// The authorization endpoint with the request's parameters added to the query it already has (a parameter
// of the same name is replaced).
QUrl authorizationAddress(const ServerMetadata &metadata, const ClientCredentials &credentials, const PKCE &pkce,
                          const QString &state);

// The form body of a token request: values percent-encoded except for RFC 3986's unreserved characters.
QByteArray formBody(const QHash<QString, QString> &form);
// Posts a code or a refresh token to the token endpoint, with the resource indicator. Throws OAuthError
// (tokenExchangeFailed) or NetworkError.
QCoro::Task<Tokens> tokenRequest(QUrl endpoint, QString resource, QHash<QString, QString> form);

} // namespace MCPOAuth
