/*
 * Reduces conversations to light rows and serves their fields to views by role.
 * ConversationRow::of copies the fields a row shows, roleNames gives the names delegates bind to,
 * and roleValue answers with the matching field. A new field needs an entry in each of these and
 * in the Role enum.
 */
#include "app/ConversationListModel.h"

#include "app/ViewValues.h"

ConversationRow ConversationRow::of(const Conversation &conversation)
{
    return ConversationRow{
        .id = conversation.id,
        .title = conversation.title,
        .createdAt = conversation.createdAt,
        .updatedAt = conversation.updatedAt,
        .hasUnread = conversation.hasUnread,
        .isPinned = conversation.pinned(),
        .projectId = conversation.projectId,
    };
}

QHash<int, QByteArray> ConversationListModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {TitleRole, "title"},
        {CreatedAtRole, "createdAt"},
        {UpdatedAtRole, "updatedAt"},
        {HasUnreadRole, "hasUnread"},
        {IsPinnedRole, "isPinned"},
        {ProjectIdRole, "projectId"},
    };
}

QVariant ConversationListModel::roleValue(const ConversationRow &row, int role) const
{
    using ViewValues::of;
    switch (role) {
    // The id and the optional project id are converted by of; the other fields fit a QVariant
    // directly.
    case IdRole: return of(row.id);
    case TitleRole: return row.title;
    case CreatedAtRole: return row.createdAt;
    case UpdatedAtRole: return row.updatedAt;
    case HasUnreadRole: return row.hasUnread;
    case IsPinnedRole: return row.isPinned;
    case ProjectIdRole: return of(row.projectId);
    }
    // Any role outside the enum yields an invalid QVariant.
    return QVariant();
}
