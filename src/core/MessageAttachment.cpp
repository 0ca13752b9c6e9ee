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

namespace {
// The same fields from either kind of object.
template <typename Object>
MessageAttachment attachmentFrom(const Object &object, DateForm)
{
    return MessageAttachment{
        .id = requiredUuid(object, QStringLiteral("id")),
        .fileName = requiredString(object, QStringLiteral("fileName")),
        .kind = requiredEnum(object, QStringLiteral("kind"), attachmentKindNames),
        .storedFileName = requiredString(object, QStringLiteral("storedFileName")),
    };
}
} // namespace

template <>
MessageAttachment fromJson<MessageAttachment>(const QJsonObject &object, DateForm form)
{
    return attachmentFrom(object, form);
}

template <>
MessageAttachment fromJson<MessageAttachment>(const InPlaceJsonValue &object, DateForm form)
{
    return attachmentFrom(object, form);
}
