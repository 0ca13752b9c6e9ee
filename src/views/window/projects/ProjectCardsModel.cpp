/*
 * Adds two count roles on top of the view model's project list and passes the other roles through
 * unchanged. The counts sit in a hash by project id, which recount() fills from the conversations
 * on each change and data() looks up.
 */
#include "ProjectCardsModel.h"

#include "app/ChatViewModel.h"
#include "app/ProjectListModel.h"

QHash<int, QByteArray> ProjectCardsModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(ChatCountRole, "chatCount");
    names.insert(ChatCountTextRole, "chatCountText");
    return names;
}

QString ProjectCardsModel::chatCountText(qint64 count)
{
    return count == 1 ? tr("1 chat") : tr("%1 chats").arg(count);
}

QVariant ProjectCardsModel::data(const QModelIndex &index, int role) const
{
    if (role != ChatCountRole && role != ChatCountTextRole)
        return QIdentityProxyModel::data(index, role);
    const QUuid id = QUuid::fromString(QIdentityProxyModel::data(index, ProjectListModel::IdRole).toString());
    // A project without chats has no key in the hash, and value() then gives 0.
    const qint64 count = m_counts.value(id);
    return role == ChatCountRole ? QVariant(count) : QVariant(chatCountText(count));
}

QObject *ProjectCardsModel::viewModel() const
{
    return m_viewModel;
}

void ProjectCardsModel::setViewModel(QObject *viewModel)
{
    auto *chat = qobject_cast<ChatViewModel *>(viewModel);
    if (chat == m_viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = chat;
    // The source comes first, so that recount() finds the new rows when it reports them as
    // changed.
    setSourceModel(chat ? chat->projectList() : nullptr);
    if (chat)
        connect(chat, &ChatViewModel::conversationsChanged, this, &ProjectCardsModel::recount);
    recount();
    emit viewModelChanged();
}

void ProjectCardsModel::recount()
{
    QHash<QUuid, qint64> counts;
    if (m_viewModel) {
        for (const Conversation &conversation : m_viewModel->conversations()) {
            if (conversation.projectId)
                ++counts[*conversation.projectId];
        }
    }
    if (counts == m_counts)
        return;
    m_counts = std::move(counts);
    // All rows are reported, as the changed projects are not tracked; an empty model has no last
    // row to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {ChatCountRole, ChatCountTextRole});
}
