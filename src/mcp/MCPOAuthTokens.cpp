#include "mcp/MCPOAuth.h"

#include "mcp/MCPOAuthRequests.h"

namespace MCPOAuth {

QByteArray formBody(const QHash<QString, QString> &form)
{
    QByteArray body;
    for (auto entry = form.cbegin(); entry != form.cend(); ++entry) {
        if (!body.isEmpty())
            body += '&';
        body += entry.key().toUtf8() + '=' + QUrl::toPercentEncoding(entry.value());
    }
    return body;
}

QCoro::Task<Tokens> tokenRequest(QUrl endpoint, QString resource, QHash<QString, QString> form)
{
    form.insert(QStringLiteral("resource"), resource);
    QCoro::Task<MCPOAuthRequests::Answer> exchanging =
        MCPOAuthRequests::exchange(MCPOAuthRequests::post(endpoint, "application/x-www-form-urlencoded", formBody(form)));
    const MCPOAuthRequests::Answer answer = co_await std::move(exchanging);
    const std::optional<QJsonObject> object = MCPOAuthRequests::jsonObject(answer);
    if (!object || !object->value("access_token").isString())
        throw OAuthError::tokenExchangeFailed(MCPOAuthRequests::bodyText(answer.body));

    Tokens tokens{object->value("access_token").toString(), std::nullopt, std::nullopt};
    if (const QJsonValue refresh = object->value("refresh_token"); refresh.isString())
        tokens.refreshToken = refresh.toString();
    if (const QJsonValue expiresIn = object->value("expires_in"); expiresIn.isDouble())
        tokens.expiresAt = QDateTime::currentDateTimeUtc().addMSecs(qint64(expiresIn.toDouble() * 1000));
    co_return tokens;
}

} // namespace MCPOAuth
