/*
 * Declares a list model whose keyed base handles the rows, while this class names the roles and
 * turns one attachment into a role's value.
 */
#pragma once

#include "core/KeyedListModel.h"
#include "core/MessageAttachment.h"

// The composer's pending attachments, shown as removable chips.
class AttachmentListModel final : public KeyedListModel<MessageAttachment> {
public:
    // Starting after Qt::UserRole keeps these roles apart from Qt's own.
    enum Role { IdRole = Qt::UserRole + 1, FileNameRole, KindRole, StoredFileNameRole };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const MessageAttachment &attachment, int role) const override;
};
