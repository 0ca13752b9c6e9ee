/*
 * Connects an OAuth service by the shortest route its stored sign-in allows. connectOAuth
 * discovers the service's metadata, then uses a fresh access token or trades a refresh token for a
 * new one, and goes to the browser only when called interactively. Before that it settles the
 * client credentials. Routes that obtain an access token end in attemptConnection, which writes
 * the outcome; failures on the way are written to the entry here.
 */
#include "mcp/MCPConnectionStore.h"

#include "mcp/MCPOAuthCredentialStore.h"
#include "mcp/MCPRedirectListener.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Stored tokens are used as they are while they stay valid for at least this long.
constexpr auto reuseMargin = 60s;

bool isFresh(const MCPOAuth::Tokens &tokens)
{
    // A token without an expiry counts as fresh. One that expires at 12:01:30 is reused at
    // 12:00:00, with 90 seconds left, but not at 12:00:30, when exactly 60 remain.
    return !tokens.expiresAt || *tokens.expiresAt > QDateTime::currentDateTimeUtc().addSecs(reuseMargin.count());
}

} // namespace

QCoro::Task<void> MCPConnectionStore::connectOAuth(MCPServerDefinition server, bool interactive,
                                                   std::optional<QString> manualClientId)
{
    if (!server.endpoint)
        co_return;
    const QUrl endpoint = *server.endpoint;
    setState(server.id, ConnectionState::connecting());

    MCPOAuth::ServerMetadata metadata;
    try {
        // The refresh, registration and browser steps all draw on this metadata, so it is fetched
        // before a route is chosen.
        QCoro::Task<MCPOAuth::ServerMetadata> discovering = MCPOAuth::discover(endpoint);
        metadata = co_await std::move(discovering);
    } catch (const std::exception &error) {
        fail(server.id, error);
        co_return;
    }

    const std::optional<MCPOAuthCredentialStore::Record> stored = MCPOAuthCredentialStore::record(server.tokenAccount);
    if (stored && isFresh(stored->tokens)) {
        QCoro::Task<Attempt> reusing = attemptConnection(server, endpoint, stored->tokens.accessToken);
        const Attempt reused = co_await std::move(reusing);
        // A token the service no longer takes is signed in again through the browser.
        if (reused != Attempt::tokenRefused || !interactive)
            co_return;
        // The refused attempt left a failed entry, so connecting is shown again. Control then
        // passes the refresh branch by and goes on to the credentials.
        setState(server.id, ConnectionState::connecting());
    } else if (stored && stored->tokens.refreshToken) {
        std::optional<MCPOAuth::Tokens> refreshed;
        try {
            // OAuth binds a refresh token to the client it was issued to, hence the client id from
            // the same record.
            QCoro::Task<MCPOAuth::Tokens> refreshing = MCPOAuth::tokenRequest(
                metadata.tokenEndpoint, metadata.resource,
                {{"grant_type", "refresh_token"}, {"refresh_token", *stored->tokens.refreshToken},
                 {"client_id", stored->credentials.clientId}});
            refreshed = co_await std::move(refreshing);
        } catch (const MCPOAuth::OAuthError &error) {
            // A refused refresh leaves the record as it was; the user may sign in again through the browser.
            if (!interactive || error.kind() != MCPOAuth::OAuthError::Kind::tokenExchangeFailed) {
                // Reached in a silent call or for another kind of error. Otherwise refreshed stays
                // empty and control falls through to the browser sign-in.
                fail(server.id, error);
                co_return;
            }
        } catch (const std::exception &error) {
            fail(server.id, error);
            co_return;
        }
        if (refreshed) {
            // A disconnect during the refresh removed the record; it is not brought back.
            if (const auto current = MCPOAuthCredentialStore::record(server.tokenAccount))
                MCPOAuthCredentialStore::save(current->credentials, *refreshed, server.tokenAccount);
            QCoro::Task<Attempt> connecting = attemptConnection(server, endpoint, refreshed->accessToken);
            co_await std::move(connecting);
            co_return;
        }
    }

    // A silent call gets here with no record, or with a stale one that has no refresh token.
    // Removing the entry takes back the connecting state set at the top, so the service reads as
    // disconnected, not failed.
    if (!interactive) {
        if (m_connections.remove(server.id))
            emit connectionsChanged();
        co_return;
    }

    // Chosen in order: stored credentials, a new registration where the service offers one, then
    // the typed id. A typed id is therefore ignored when either of the first two applies.
    MCPOAuth::ClientCredentials credentials;
    if (stored) {
        credentials = stored->credentials;
    } else if (metadata.registrationEndpoint) {
        try {
            QCoro::Task<MCPOAuth::ClientCredentials> registering = MCPOAuth::registerClient(metadata, MCPOAuth::redirectURI());
            credentials = co_await std::move(registering);
        } catch (const std::exception &error) {
            fail(server.id, error);
            co_return;
        }
    } else if (const QString typed = manualClientId.value_or(QString()).trimmed(); !typed.isEmpty()) {
        credentials = {typed, std::nullopt};
    } else {
        // Kept apart from a failure: calling again with a manualClientId gets past this point.
        setConnection(server.id, {ConnectionState::needsManualClientId(), {}, {}});
        co_return;
    }
    QCoro::Task<void> signIn = signInThroughBrowser(std::move(server), std::move(metadata), std::move(credentials));
    co_await std::move(signIn);
}

QCoro::Task<void> MCPConnectionStore::signInThroughBrowser(MCPServerDefinition server, MCPOAuth::ServerMetadata metadata,
                                                          MCPOAuth::ClientCredentials credentials)
{
    // The pair and the state belong to this one sign-in. The listener and the address must get the
    // same state, and the verifier sent with the code must match the pair used for the address.
    const MCPOAuth::PKCE pkce = MCPOAuth::generatePKCE();
    const QString state = MCPOAuth::generateState();
    QString code;
    try {
        // Listening before the browser opens: a quick browser cannot come back to a closed port.
        MCPRedirectListener listener(state, MCPOAuth::redirectPort());
        m_openInBrowser(MCPOAuth::authorizationAddress(metadata, credentials, pkce, state));
        QCoro::Task<QString> waiting = listener.wait(MCPOAuth::redirectTimeout);
        // The listener lives only inside this block, so it is gone before the code is exchanged.
        code = co_await std::move(waiting);
    } catch (const std::exception &error) {
        fail(server.id, error);
        co_return;
    }

    MCPOAuth::Tokens tokens;
    try {
        // OAuth requires the redirect_uri to equal the one in the authorization request.
        QCoro::Task<MCPOAuth::Tokens> exchanging = MCPOAuth::tokenRequest(
            metadata.tokenEndpoint, metadata.resource,
            {{"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", MCPOAuth::redirectURI()},
             {"client_id", credentials.clientId}, {"code_verifier", pkce.verifier}});
        tokens = co_await std::move(exchanging);
    } catch (const std::exception &error) {
        // Nothing has been saved yet, so a failed exchange leaves an earlier record as it was.
        fail(server.id, error);
        co_return;
    }
    // Stored before connecting, so a service that fails to connect now is not signed in to again.
    MCPOAuthCredentialStore::save(credentials, tokens, server.tokenAccount);
    // Copied out first: argument evaluation order is unspecified, so reading the endpoint inside
    // the call could meet a moved-from server.
    const QUrl endpoint = *server.endpoint;
    QCoro::Task<Attempt> connecting = attemptConnection(std::move(server), endpoint, tokens.accessToken);
    co_await std::move(connecting);
}
