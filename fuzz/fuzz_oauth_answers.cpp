// Feeds arbitrary answers to the sign-in's readers of what services and authorization servers send, the
// input's first byte picking which: the WWW-Authenticate value of the probe, the protected resource's
// metadata, the authorization server's metadata, the registration and the token answer. What must hold for
// any input: every address taken is one the sign-in may talk to (https, or http to this computer), a resource
// taken covers the service's address, a refusal's shown text is bounded and free of control characters, and
// a token's expiry is a valid moment.

#include "core/TextCut.h"
#include "mcp/MCPOAuthAnswers.h"
#include "FuzzPromise.h"

#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>

namespace {

const QUrl mcpEndpoint(QStringLiteral("https://mcp.example.com/v1/mcp"));
const QUrl issuer(QStringLiteral("https://auth.example.com/tenant"));


void checkShown(const MCPOAuth::OAuthError &error)
{
    for (const QChar c : error.text())
        require(c.category() != QChar::Other_Control, "control character in a shown error");
    require(!TextCut::exceeds(error.text(), 600), "shown error not bounded");
}

void checkAddress(const QUrl &url)
{
    require(MCPOAuth::isAcceptedEndpoint(url), "an address the sign-in may not talk to");
}

void readMetadata(uint8_t which, const QJsonObject &object)
{
    try {
        if (which == 1) {
            const MCPOAuthAnswers::ProtectedResource resource = MCPOAuthAnswers::protectedResource(object, mcpEndpoint);
            checkAddress(resource.issuer);
            const QUrl named(resource.resource);
            require(named.host().compare(mcpEndpoint.host(), Qt::CaseInsensitive) == 0, "a resource of another host");
        } else {
            const MCPOAuth::ServerMetadata metadata = MCPOAuthAnswers::serverMetadata(object, issuer, "resource");
            checkAddress(metadata.authorizationEndpoint);
            checkAddress(metadata.tokenEndpoint);
            if (metadata.registrationEndpoint)
                checkAddress(*metadata.registrationEndpoint);
        }
    } catch (const MCPOAuth::OAuthError &error) {
        require(error.kind() == MCPOAuth::OAuthError::Kind::discoveryFailed, "metadata refused with another kind");
        checkShown(error);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t which = data[0] % 5;
    const QByteArray answer(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    if (which == 0) {
        if (const std::optional<QUrl> address = MCPOAuthAnswers::resourceMetadataAddress(answer))
            require(address->isValid() && !address->scheme().isEmpty() && !address->host().isEmpty(),
                    "a metadata address without scheme or host");
        return 0;
    }
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    if (which <= 2) {
        readMetadata(which, object);
    } else if (which == 3) {
        if (const auto credentials = MCPOAuthAnswers::clientCredentials(object))
            require(object.value("client_id").toString() == credentials->clientId, "another client id");
        else
            checkShown(MCPOAuth::OAuthError::registrationFailed(QString::fromUtf8(answer)));
    } else {
        const QDateTime readAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        if (const auto tokens = MCPOAuthAnswers::tokens(object, readAt))
            require(!tokens->expiresAt || tokens->expiresAt->isValid(), "an expiry that is no valid moment");
        else
            checkShown(MCPOAuth::OAuthError::tokenExchangeFailed(QString::fromUtf8(answer)));
    }
    return 0;
}
