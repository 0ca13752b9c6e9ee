#include "mcp/MCPRedirectRequest.h"

#include "server/HTTPRequestParser.h"
#include "server/LocalAPIRequestChecks.h"

#include <QUrl>
#include <QUrlQuery>

namespace MCPRedirectRequest {
namespace {

// The value of the first query item named `name`; nothing when absent or without a value.
std::optional<QString> firstValue(const QList<QPair<QString, QString>> &items, const QString &name)
{
    for (const auto &[itemName, value] : items) {
        if (itemName == name)
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
    return std::nullopt;
}

} // namespace

Reading read(const QByteArray &head, const QString &expectedState)
{
    const ParsedHTTPRequest request = HTTPRequestParser::parse(head).request;
    const QUrl target(QStringLiteral("http://127.0.0.1") + request.path, QUrl::StrictMode);
    if (request.method != u"GET" || !request.path.startsWith(u'/') || !target.isValid()
        || target.path() != u"/callback" || !LocalAPIRequestChecks::isLoopbackHost(request.header("host")))
        return {Reading::Kind::notCallback, std::nullopt};

    // The state comes first: only the browser this sign-in was sent to knows it, so nothing else (an error
    // included) can end the wait.
    // The query is form-encoded, as OAuth redirects are: "+" stands for a space.
    const QString query = target.query(QUrl::FullyEncoded).replace(u'+', QStringLiteral("%20"));
    const QList<QPair<QString, QString>> items = QUrlQuery(query).queryItems(QUrl::FullyDecoded);
    if (firstValue(items, "state") != expectedState)
        return {Reading::Kind::otherSignIn, std::nullopt};
    if (const std::optional<QString> error = firstValue(items, "error")) {
        const QString description = firstValue(items, "error_description").value_or(QString());
        if (*error == u"access_denied")
            return {Reading::Kind::decided, MCPOAuth::OAuthError::authorizationDenied(description)};
        return {Reading::Kind::decided,
                MCPOAuth::OAuthError::discoveryFailed(description.isEmpty() ? *error : *error + QStringLiteral(": ") + description)};
    }
    if (const std::optional<QString> code = firstValue(items, "code"))
        return {Reading::Kind::decided, *code};
    return {Reading::Kind::decided, MCPOAuth::OAuthError::authorizationDenied()};
}

} // namespace MCPRedirectRequest
