#include "core/Conversation.h"

using namespace JsonFields;

QJsonObject toJson(const Conversation &conversation, DateForm form)
{
    QJsonObject object{
        {QStringLiteral("id"), uuidText(conversation.id)},
        {QStringLiteral("title"), conversation.title},
        {QStringLiteral("messages"), arrayOf(conversation.messages, form)},
        {QStringLiteral("createdAt"), dateValue(conversation.createdAt, form)},
        {QStringLiteral("updatedAt"), dateValue(conversation.updatedAt, form)},
        {QStringLiteral("hasUnread"), conversation.hasUnread},
    };
    insertOptional(object, QStringLiteral("projectId"), conversation.projectId);
    insertOptional(object, QStringLiteral("isPinned"), conversation.isPinned);
    return object;
}

namespace {
// The same fields from either kind of object.
template <typename Object>
Conversation conversationFrom(const Object &object, DateForm form)
{
    return Conversation{
        .id = requiredUuid(object, QStringLiteral("id")),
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
    QList<MessageAttachment> all;
    for (const ChatMessage &message : messages)
        all.append(message.attachments);
    return all;
}
