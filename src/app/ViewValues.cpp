/*
 * Turns message attachments into the maps and lists that QML reads, the list overload calling the
 * single one per element.
 */
#include "app/ViewValues.h"

namespace ViewValues {

QVariantMap of(const MessageAttachment &attachment)
{
    return {
        {QStringLiteral("id"), of(attachment.id)},
        {QStringLiteral("fileName"), attachment.fileName},
        {QStringLiteral("kind"), JsonFields::enumText(attachmentKindNames, attachment.kind)},
        {QStringLiteral("storedFileName"), attachment.storedFileName},
    };
}

QVariantList of(const QList<MessageAttachment> &attachments)
{
    // An empty input gives an empty list, not `undefined`.
    QVariantList list;
    list.reserve(attachments.size());
    for (const MessageAttachment &attachment : attachments)
        list.append(of(attachment));
    return list;
}

} // namespace ViewValues
