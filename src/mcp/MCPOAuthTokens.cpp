/*
 * Posts a form to a token endpoint and returns the tokens in its answer, or throws
 * tokenExchangeFailed.
 */
#include "mcp/MCPOAuth.h"

#include "mcp/MCPOAuthAnswers.h"
#include "mcp/MCPOAuthRequests.h"

namespace MCPOAuth {

QByteArray formBody(const QHash<QString, QString> &form)
{
    QByteArray body;
    for (auto entry = form.cbegin(); entry != form.cend(); ++entry) {
        if (!body.isEmpty())
            body += '&';
        // Encoding the value keeps its own "&" or "=" from splitting the pair: "a&b" is sent as
        // "a%26b". Keys are written as they are.
        body += entry.key().toUtf8() + '=' + QUrl::toPercentEncoding(entry.value());
    }
    return body;
}

QCoro::Task<Tokens> tokenRequest(QUrl endpoint, QString resource, QHash<QString, QString> form)
{
    // Replaces a "resource" the caller may already have put in the form.
    form.insert(QStringLiteral("resource"), resource);
    QCoro::Task<MCPOAuthRequests::Answer> exchanging =
        MCPOAuthRequests::exchange(MCPOAuthRequests::post(endpoint, "application/x-www-form-urlencoded", formBody(form)));
    const MCPOAuthRequests::Answer answer = co_await std::move(exchanging);
    const std::optional<QJsonObject> object = MCPOAuthRequests::jsonObject(answer);
    const std::optional<Tokens> tokens =
        object ? MCPOAuthAnswers::tokens(*object, QDateTime::currentDateTimeUtc()) : std::nullopt;
    // Catches a status outside 2xx, a body that is no JSON object and an object without usable
    // tokens alike.
    if (!tokens)
        throw OAuthError::tokenExchangeFailed(MCPOAuthRequests::bodyText(answer.body));
    co_return *tokens;
}

} // namespace MCPOAuth
