#include "core/MessageAttachment.h"

using namespace JsonFields;

QJsonObject toJson(const MessageAttachment &attachment, DateForm)
{
    return QJsonObject{
        {QStringLiteral("id"), uuidText(attachment.id)},
        {QStringLiteral("fileName"), attachment.fileName},
        {QStringLiteral("kind"), enumText(attachmentKindNames, attachment.kind)},
        {QStringLiteral("storedFileName"), attachment.storedFileName},
    };
}

template <>
MessageAttachment fromJson<MessageAttachment>(const QJsonObject &object, DateForm)
{
    return MessageAttachment{
        .id = requiredUuid(object, QStringLiteral("id")),
        .fileName = requiredString(object, QStringLiteral("fileName")),
        .kind = requiredEnum(object, QStringLiteral("kind"), attachmentKindNames),
        .storedFileName = requiredString(object, QStringLiteral("storedFileName")),
    };
}
