#include "server/LocalAPIServer.h"

#include "server/LocalAPIConnection.h"
#include "server/LocalAPIRouting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>

namespace {

const QString badRequest = QStringLiteral("400 Bad Request");

// The text of a message's "content": the string itself, or the string "text" members of its parts joined by
// line feeds; nothing for any other form.
std::optional<QString> contentText(const QJsonValue &content)
{
    if (content.isString())
        return content.toString();
    if (!content.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &part : content.toArray()) {
        if (!part.isObject())
            return std::nullopt;
        if (const QJsonValue text = part.toObject().value(QStringLiteral("text")); text.isString())
            texts << text.toString();
    }
    return texts.join(u'\n');
}

} // namespace

QList<HistoryTurn> LocalAPIServer::history(const QJsonArray &messages)
{
    QList<HistoryTurn> turns;
    for (const QJsonValue &message : messages) {
        const QJsonValue role = message.toObject().value(QStringLiteral("role"));
        const std::optional<QString> content = contentText(message.toObject().value(QStringLiteral("content")));
        if (role.isString() && content)
            turns << HistoryTurn{role.toString(), *content, {}};
    }
    return turns;
}

QCoro::Task<void> LocalAPIServer::handleChatCompletions(ParsedHTTPRequest request, Connection connection)
{
    const QString malformed =
        QStringLiteral("Request body must be JSON with \"model\" (string) and \"messages\" (array) fields.");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    const QJsonObject body = document.object();
    const QJsonValue model = body.value(QStringLiteral("model"));
    const QJsonValue messages = body.value(QStringLiteral("messages"));
    const QJsonArray messageList = messages.toArray();
    const bool messagesAreObjects = messages.isArray() && std::all_of(messageList.begin(), messageList.end(),
                                                                       [](const QJsonValue &m) { return m.isObject(); });
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !model.isString() ||
        model.toString().isEmpty() || !messagesAreObjects) {
        connection->writeErrorResponse(badRequest, malformed);
        co_return;
    }
    const QList<HistoryTurn> turns = history(messageList);
    if (turns.isEmpty()) {
        connection->writeErrorResponse(badRequest,
                                       QStringLiteral("\"messages\" must contain at least one message with a role and content."));
        co_return;
    }

    LocalAPIRouting::Resolved resolved;
    try {
        QCoro::Task<LocalAPIRouting::Resolved> resolving = LocalAPIRouting::resolve(
            model.toString(), m_services.customProviders, m_services.localModels, m_services.defaults);
        resolved = co_await resolving;
    } catch (const UserFacingError &error) {
        connection->writeErrorResponse(badRequest, error.text());
        co_return;
    }
    QCoro::Task<void> reply =
        body.value(QStringLiteral("stream")) == QJsonValue(true)
            ? streamChatCompletion(resolved.config, resolved.apiKey, resolved.upstreamModelId, model.toString(), turns,
                                   connection)
            : bufferedChatCompletion(resolved.config, resolved.apiKey, resolved.upstreamModelId, model.toString(), turns,
                                     connection);
    co_await reply;
}
