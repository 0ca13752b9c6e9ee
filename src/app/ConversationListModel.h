#pragma once

#include "core/Conversation.h"
#include "core/KeyedListModel.h"

// What a conversation row of the sidebar, a project page or the search palette shows; the messages
// stay out, so comparing rows stays cheap however long the chats are.
struct ConversationRow {
    QUuid id{};
    QString title{};
    QDateTime createdAt{};
    QDateTime updatedAt{};
    bool hasUnread = false;
    bool isPinned = false;
    std::optional<QUuid> projectId{};

    bool operator==(const ConversationRow &) const = default;

    static ConversationRow of(const Conversation &conversation);
};

class ConversationListModel final : public KeyedListModel<ConversationRow> {
public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, CreatedAtRole, UpdatedAtRole, HasUnreadRole, IsPinnedRole, ProjectIdRole };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const ConversationRow &row, int role) const override;
};
