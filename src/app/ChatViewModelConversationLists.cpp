/*
 * Sorts and filters the chats for the sidebar-style lists and keeps the list models in step with
 * m_conversations and m_projects. The chat lists share one order, newest update first with ties in
 * storage order, and one rule for what counts as unfiled. The models are filled in two ways: a
 * full refresh rebuilds all rows, while an update moves only the rows an edit names. Both must
 * place a chat alike, so a change to the order or to a list's condition has to be made in both.
 */
#include "app/ChatViewModel.h"

#include "app/ConversationListModel.h"
#include "app/ProjectListModel.h"
#include "core/ConversationListEdit.h"

#include <algorithm>
#include <vector>

namespace {

// Positions of `items`, newest `dateOf` first; equal dates keep their storage order.
template <typename T, typename DateOf>
QList<qsizetype> newestFirst(const QList<T> &items, DateOf dateOf)
{
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(-dateOf(items.at(i)).toMSecsSinceEpoch(), i);
    std::sort(keys.begin(), keys.end()); // the position breaks ties, which keeps the sort stable
    QList<qsizetype> order;
    order.reserve(items.size());
    for (const auto &key : keys)
        order.append(key.second);
    return order;
}

QList<qsizetype> conversationOrder(const QList<Conversation> &conversations)
{
    return newestFirst(conversations, [](const Conversation &c) -> const QDateTime & { return c.updatedAt; });
}

template <typename Keep>
QList<Conversation> sortedWhere(const QList<Conversation> &conversations, Keep keep)
{
    QList<Conversation> list;
    for (const qsizetype i : conversationOrder(conversations)) {
        if (keep(conversations.at(i)))
            list.append(conversations.at(i));
    }
    return list;
}

} // namespace

QSet<QUuid> ChatViewModel::projectIds() const
{
    QSet<QUuid> ids;
    ids.reserve(m_projects.size());
    for (const Project &project : m_projects)
        ids.insert(project.id);
    return ids;
}

// A project id missing from the set counts as no project, so a chat whose project is gone still
// shows among the unfiled ones.
bool ChatViewModel::isUnfiled(const Conversation &conversation, const QSet<QUuid> &projectIds)
{
    return !conversation.projectId || !projectIds.contains(*conversation.projectId);
}

QList<Conversation> ChatViewModel::sortedConversations() const
{
    return sortedWhere(m_conversations, [](const Conversation &) { return true; });
}

QList<Conversation> ChatViewModel::unfiledConversations() const
{
    const QSet<QUuid> ids = projectIds();
    return sortedWhere(m_conversations, [&](const Conversation &c) { return isUnfiled(c, ids); });
}

QList<Conversation> ChatViewModel::pinnedConversations() const
{
    const QSet<QUuid> ids = projectIds();
    return sortedWhere(m_conversations, [&](const Conversation &c) { return isUnfiled(c, ids) && c.pinned(); });
}

QList<Conversation> ChatViewModel::unpinnedUnfiledConversations() const
{
    const QSet<QUuid> ids = projectIds();
    return sortedWhere(m_conversations, [&](const Conversation &c) { return isUnfiled(c, ids) && !c.pinned(); });
}

// A chat without a project never matches, as an empty optional equals no id. Whether the project
// still exists is not checked here.
QList<Conversation> ChatViewModel::conversations(const QUuid &projectId) const
{
    return sortedWhere(m_conversations, [&](const Conversation &c) { return c.projectId == projectId; });
}

QList<Project> ChatViewModel::sortedProjects() const
{
    QList<Project> list;
    for (const qsizetype i : newestFirst(m_projects, [](const Project &p) -> const QDateTime & { return p.createdAt; }))
        list.append(m_projects.at(i));
    return list;
}

void ChatViewModel::togglePinned(const QUuid &conversationId)
{
    const auto isIt = [conversationId](const Conversation &c) { return c.id == conversationId; };
    // While loading, a chat not shown yet may still be among the stored ones.
    if (!m_isLoadingConversations && std::none_of(m_conversations.cbegin(), m_conversations.cend(), isIt))
        return;
    // The chat is looked up again in the list the edit is given, which is left as it is when the
    // chat isn't in it.
    editConversations([isIt](QList<Conversation> &list) {
        const auto it = std::find_if(list.begin(), list.end(), isIt);
        if (it == list.end())
            return;
        // Unpinning removes the key rather than storing false.
        it->isPinned = it->pinned() ? std::nullopt : std::optional(true);
    });
}

// One pass over the sorted chats fills all chat lists, so each takes over the order just by
// appending.
void ChatViewModel::refreshConversationLists()
{
    const QSet<QUuid> ids = projectIds();
    QList<ConversationRow> all, pinned, unpinnedUnfiled;
    QHash<QUuid, QList<ConversationRow>> byProject;
    for (const qsizetype i : conversationOrder(m_conversations)) {
        const Conversation &conversation = m_conversations.at(i);
        const ConversationRow row = ConversationRow::of(conversation);
        all.append(row);
        if (isUnfiled(conversation, ids))
            (row.isPinned ? pinned : unpinnedUnfiled).append(row);
        // Rows are gathered only for projects whose list has been asked for; the others are built
        // by conversationList() on first use.
        if (conversation.projectId && m_projectConversationLists.contains(*conversation.projectId))
            byProject[*conversation.projectId].append(row);
    }
    m_sortedConversationList->setRows(all);
    m_pinnedConversationList->setRows(pinned);
    m_unpinnedUnfiledConversationList->setRows(unpinnedUnfiled);
    // A project with no gathered rows gets an empty list from value(), which clears rows left from
    // before.
    for (auto it = m_projectConversationLists.cbegin(); it != m_projectConversationLists.cend(); ++it)
        it.value()->setRows(byProject.value(it.key()));
    m_projectList->setRows(sortedProjects());
}

// The positions in edit.changed index m_conversations as it stands now, so the edit must be
// applied before this call. Removed chats come as ids instead and are taken out of every list. The
// project list is not touched; only a full refresh sets it.
void ChatViewModel::updateConversationLists(const ConversationListEdit &edit)
{
    QList<ConversationListModel *> lists{m_sortedConversationList, m_pinnedConversationList,
                                         m_unpinnedUnfiledConversationList};
    for (ConversationListModel *list : std::as_const(m_projectConversationLists))
        lists.append(list);
    for (const QUuid &id : edit.removed) {
        for (ConversationListModel *list : lists)
            list->removeRowOf(id);
    }
    // Each row is placed among rows already in order: with several to place, their older rows go first.
    if (edit.changed.size() > 1) {
        for (const qsizetype position : edit.changed) {
            for (ConversationListModel *list : lists)
                list->removeRowOf(m_conversations.at(position).id);
        }
    }
    const QSet<QUuid> ids = projectIds();
    for (const qsizetype position : edit.changed) {
        const Conversation &conversation = m_conversations.at(position);
        const ConversationRow row = ConversationRow::of(conversation);
        const qint64 updated = conversation.updatedAt.toMSecsSinceEpoch();
        // The lists' order: newest first, equal dates in storage order.
        const auto staysAbove = [&](const ConversationRow &other) {
            // A row dated 300 stays above a chat dated 200, and one dated 100 goes below it.
            const qint64 otherUpdated = other.updatedAt.toMSecsSinceEpoch();
            if (otherUpdated != updated)
                return otherUpdated > updated;
            // Only equal dates need the storage position, which the row doesn't carry and a search
            // by id must find. With both dated 200, a row stored at 1 stays above a chat stored at
            // 4, the same tie-break as in newestFirst().
            return indexOfConversation(m_conversations, other.id) < position;
        };
        // Every list is told about the chat, including those it doesn't belong in, because it may
        // have just left them: pinning an unfiled chat places its row in the pinned list and takes
        // it out of the unpinned one.
        const auto place = [&](ConversationListModel *list, bool listed) {
            if (listed)
                list->placeRow(row, staysAbove);
            else
                list->removeRowOf(row.id);
        };
        const bool unfiled = isUnfiled(conversation, ids);
        place(m_sortedConversationList, true);
        place(m_pinnedConversationList, unfiled && row.isPinned);
        place(m_unpinnedUnfiledConversationList, unfiled && !row.isPinned);
        // A chat moved between projects leaves the old project's list and enters the new one's in
        // this same loop.
        for (auto it = m_projectConversationLists.cbegin(); it != m_projectConversationLists.cend(); ++it)
            place(it.value(), conversation.projectId == it.key());
    }
}

QAbstractItemModel *ChatViewModel::sortedConversationList() const
{
    return m_sortedConversationList;
}

QAbstractItemModel *ChatViewModel::pinnedConversationList() const
{
    return m_pinnedConversationList;
}

QAbstractItemModel *ChatViewModel::unpinnedUnfiledConversationList() const
{
    return m_unpinnedUnfiledConversationList;
}

QAbstractItemModel *ChatViewModel::projectList() const
{
    return m_projectList;
}

// Creates the project's list on the first request and returns the same model from then on. From
// that point the refresh and the update include it, since both go through
// m_projectConversationLists.
QAbstractItemModel *ChatViewModel::conversationList(const QUuid &projectId)
{
    // A reference into the map: an unknown id inserts a null pointer, and the assignment below
    // stores the new model in that entry. The map must not gain or lose entries while the
    // reference is in use.
    ConversationListModel *&list = m_projectConversationLists[projectId];
    if (!list) {
        // The view model is the parent, so the list is deleted along with it.
        list = new ConversationListModel(this);
        QList<ConversationRow> rows;
        for (const Conversation &conversation : conversations(projectId))
            rows.append(ConversationRow::of(conversation));
        list->setRows(rows);
    }
    return list;
}
