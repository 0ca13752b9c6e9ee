/*
 * Writes a chat as JSON, reads it back, and derives the message-free summary that lists show. The
 * messages go through the ChatMessage functions with the same date form as the chat. Whether the
 * messages were loaded is known in memory alone, so code that decodes a summary row has to mark it
 * again with summaryOf.
 */
#include "core/Conversation.h"

#include "core/IndentedJsonFields.h"
#include "core/JsonObjectFields.h"

using namespace JsonFields;

namespace {
// Every field of a chat, in ascending key order: the one list its writers share.
template <typename Fields>
void writeFields(Fields &fields, const Conversation &conversation)
{
    fields.field(QLatin1StringView("createdAt"), conversation.createdAt);
    fields.field(QLatin1StringView("hasUnread"), conversation.hasUnread);
    fields.field(QLatin1StringView("id"), conversation.id);
    fields.field(QLatin1StringView("isPinned"), conversation.isPinned);
    // A summary writes an empty array here, which keeps the key that decoding requires.
    fields.field(QLatin1StringView("messages"), conversation.messages);
    fields.field(QLatin1StringView("projectId"), conversation.projectId);
    fields.field(QLatin1StringView("title"), conversation.title);
    fields.field(QLatin1StringView("updatedAt"), conversation.updatedAt);
}
} // namespace

QJsonObject toJson(const Conversation &conversation, DateForm form)
{
    JsonObjectFields fields(form);
    writeFields(fields, conversation);
    return fields.take();
}

void IndentedJsonText::append(QByteArray &out, const Conversation &conversation, DateForm form, int depth)
{
    IndentedJsonFields fields(out, form, depth);
    writeFields(fields, conversation);
    fields.finish();
}

namespace {
// A chat is stored and listed by its id, and the nil UUID names none.
template <typename Object>
QUuid conversationId(const Object &object)
{
    const QString key = QStringLiteral("id");
    const QUuid id = requiredUuid(object, key);
    // A well-formed nil UUID would otherwise pass as an id, so it is refused with the same error
    // type as other bad fields.
    if (id.isNull())
        throw DecodeError(key, QStringLiteral("is the nil UUID"));
    return id;
}

// The same fields from either kind of object.
template <typename Object>
Conversation conversationFrom(const Object &object, DateForm form)
{
    // messagesLoaded is not named and so keeps its default of true, even for a row that was
    // written from a summary.
    return Conversation{
        .id = conversationId(object),
        .title = requiredString(object, QStringLiteral("title")),
        .messages = requiredList<ChatMessage>(object, QStringLiteral("messages"), form),
        .createdAt = requiredDate(object, QStringLiteral("createdAt"), form),
        .updatedAt = requiredDate(object, QStringLiteral("updatedAt"), form),
        .hasUnread = requiredBool(object, QStringLiteral("hasUnread")),
        .projectId = optionalUuid(object, QStringLiteral("projectId")),
        .isPinned = optionalBool(object, QStringLiteral("isPinned")),
    };
}
} // namespace

template <>
Conversation fromJson<Conversation>(const QJsonObject &object, DateForm form)
{
    return conversationFrom(object, form);
}

template <>
Conversation fromJson<Conversation>(const InPlaceJsonValue &object, DateForm form)
{
    return conversationFrom(object, form);
}

QList<MessageAttachment> Conversation::attachments() const
{
    // A summary gives an empty list, whatever attachments the chat's file holds.
    QList<MessageAttachment> all;
    for (const ChatMessage &message : messages)
        all.append(message.attachments);
    return all;
}

Conversation summaryOf(const Conversation &conversation)
{
    Conversation summary = conversation;
    // Clearing affects this copy alone: the lists share storage, and the original keeps its
    // messages.
    summary.messages.clear();
    // Without this the summary would pass for a loaded chat with no messages, and
    // ConversationFiles could write it over the full one. The flag also takes part in ==, so a
    // summary differs from a loaded chat that is empty.
    summary.messagesLoaded = false;
    return summary;
}
