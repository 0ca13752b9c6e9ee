#include "app/ChatViewModel.h"

#include "platform/AtomicFile.h"

#include <QSet>

namespace {

QByteArray exportJson(const QJsonValue &value)
{
    // QJsonObject keeps its keys sorted, so every object is written in ascending key order.
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
}

// The conversations of an export file: an array of them, or the single one the share sheet saves.
std::optional<QList<Conversation>> decodeExport(const QByteArray &data)
{
    try {
        return JsonFields::decodeList<Conversation>(data, DateForm::Iso8601);
    } catch (const DecodeError &) {
    }
    try {
        const QJsonDocument document = QJsonDocument::fromJson(data);
        if (document.isObject())
            return QList<Conversation>{fromJson<Conversation>(document.object(), DateForm::Iso8601)};
    } catch (const DecodeError &) {
    }
    return std::nullopt;
}

// The conversations of `imported` whose ids are not in `present` (nor earlier in `imported`).
QList<Conversation> conversationsNotIn(const QList<Conversation> &present, const QList<Conversation> &imported)
{
    QSet<QUuid> known;
    for (const Conversation &conversation : present)
        known.insert(conversation.id);
    QList<Conversation> added;
    for (const Conversation &conversation : imported) {
        if (known.contains(conversation.id))
            continue;
        known.insert(conversation.id);
        added.append(conversation);
    }
    return added;
}

} // namespace

std::optional<QByteArray> ChatViewModel::exportAllConversationsJSON() const
{
    return exportJson(JsonFields::arrayOf(m_conversations, DateForm::Iso8601));
}

std::optional<QByteArray> ChatViewModel::exportConversationJSON(const Conversation &conversation)
{
    return exportJson(toJson(conversation, DateForm::Iso8601));
}

QString ChatViewModel::exportConversationMarkdown(const Conversation &conversation)
{
    QStringList lines{QStringLiteral("# ") + conversation.title, QString()};
    for (const ChatMessage &message : conversation.messages) {
        if (message.content.isEmpty())
            continue;
        lines << (message.isUser ? QStringLiteral("**You**") : QStringLiteral("**Assistant**")) << message.content
              << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> ChatViewModel::exportAllConversations(const QString &path) const
{
    const auto json = exportAllConversationsJSON();
    if (!json)
        return QStringLiteral("The chats could not be encoded.");
    return AtomicFile::write(path, *json, AtomicFile::Access::usual);
}

int ChatViewModel::importConversations(const QByteArray &data)
{
    const auto imported = decodeExport(data);
    if (!imported)
        return 0;
    const QList<Conversation> added = conversationsNotIn(m_conversations, *imported);
    if (added.isEmpty())
        return 0;
    // Replayed on the stored list when it is still loading, where some may turn out to be present already.
    editConversations([added](QList<Conversation> &list) { list.append(conversationsNotIn(list, added)); });
    return int(added.size());
}
