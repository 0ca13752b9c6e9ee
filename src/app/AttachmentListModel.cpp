/*
 * Maps each attachment field to a named role, giving the id and the kind in converted form and the
 * two file names as they are.
 */
#include "app/AttachmentListModel.h"

#include "app/ViewValues.h"

QHash<int, QByteArray> AttachmentListModel::roleNames() const
{
    return {{IdRole, "id"}, {FileNameRole, "fileName"}, {KindRole, "kind"}, {StoredFileNameRole, "storedFileName"}};
}

QVariant AttachmentListModel::roleValue(const MessageAttachment &attachment, int role) const
{
    switch (role) {
    case IdRole: return ViewValues::of(attachment.id);
    case FileNameRole: return attachment.fileName;
    case KindRole: return JsonFields::enumText(attachmentKindNames, attachment.kind);
    case StoredFileNameRole: return attachment.storedFileName;
    }
    // A role outside the enumeration gives an invalid QVariant.
    return QVariant();
}
