#pragma once

#include "mcp/MCPOAuth.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

// What the sign-in reads out of the answers of a service and its authorization server.
namespace MCPOAuthAnswers {

// The address when the sign-in may talk to it (https, or loopback http); throws OAuthError (discoveryFailed)
// otherwise.
QUrl acceptedOrThrow(const QUrl &url);

// The address in the first `resource_metadata="…"` of a WWW-Authenticate value.
std::optional<QUrl> resourceMetadataAddress(const QByteArray &wwwAuthenticate);

// A protected resource's metadata: its first authorization server and the resource indicator to send.
struct ProtectedResource {
    QUrl issuer; // an accepted endpoint
    QString resource; // the document's "resource" when it covers the MCP endpoint, else the endpoint itself
};
// Throws OAuthError (discoveryFailed) when no usable authorization server is listed or the document is for
// another address.
ProtectedResource protectedResource(const QJsonObject &metadata, const QUrl &mcpEndpoint);

// An authorization server's metadata, which must name `issuer` and accepted endpoints. Throws OAuthError
// (discoveryFailed).
MCPOAuth::ServerMetadata serverMetadata(const QJsonObject &metadata, const QUrl &issuer, const QString &resource);

// A registration answer's credentials; nothing without a text "client_id".
std::optional<MCPOAuth::ClientCredentials> clientCredentials(const QJsonObject &answer);

// A token answer read at `readAt`; nothing without a text "access_token".
std::optional<MCPOAuth::Tokens> tokens(const QJsonObject &answer, const QDateTime &readAt);

} // namespace MCPOAuthAnswers
