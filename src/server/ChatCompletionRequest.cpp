/*
 * Turns the raw bytes of a request body into a checked Request or the text of an error. decode()
 * parses the JSON and checks its fields, then hands the message list to history(), which has
 * contentText() reduce each message to plain text. A wrong overall shape fails the request, while
 * a single message without a usable role or content is left out, failing it only if no turn
 * remains.
 */
#include "server/ChatCompletionRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <optional>

namespace ChatCompletionRequest {
namespace {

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
        // An object part without a string "text" is skipped, while a part that is no object voids
        // the whole content. An empty array gives an empty string, so its message still becomes a
        // turn.
        if (const QJsonValue text = part.toObject().value(QStringLiteral("text")); text.isString())
            texts << text.toString();
    }
    return texts.join(u'\n');
}

} // namespace

QList<HistoryTurn> history(const QJsonArray &messages)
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

std::variant<Request, QString> decode(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // After a failed parse the document is null and its object empty, so the lookups below give
    // undefined values that the check rejects.
    const QJsonObject object = document.object();
    const QJsonValue model = object.value(QStringLiteral("model"));
    const QJsonValue messages = object.value(QStringLiteral("messages"));
    const QJsonArray messageList = messages.toArray();
    const bool messagesAreObjects = messages.isArray() && std::all_of(messageList.begin(), messageList.end(),
                                                                       [](const QJsonValue &m) { return m.isObject(); });
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !model.isString() ||
        model.toString().isEmpty() || !messagesAreObjects)
        return QStringLiteral("Request body must be JSON with \"model\" (string) and \"messages\" (array) fields.");
    const QList<HistoryTurn> turns = history(messageList);
    if (turns.isEmpty())
        return QStringLiteral("\"messages\" must contain at least one message with a role and content.");
    // Comparing with a JSON true keeps 1 or "true" from turning streaming on.
    return Request{model.toString(), turns, object.value(QStringLiteral("stream")) == QJsonValue(true)};
}

} // namespace ChatCompletionRequest
