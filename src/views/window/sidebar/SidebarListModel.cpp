/*
 * Flattens pinned chats, projects with their filed chats, and the remaining history into one list
 * of rows for the sidebar. Changes in the view model, a project folded or unfolded, a new calendar
 * source and the day timer all lead to rebuild(), which composes the rows again and hands them to
 * setRows(). Row ids stay the same between rebuilds, being taken from the chat or project or
 * derived from a fixed name. A rebuild with a view model also rearms the timer, so the date titles
 * move on when the next day begins.
 */
#include "SidebarListModel.h"

#include "ChatHistoryBuckets.h"
#include "app/ChatViewModel.h"
#include "app/ConversationListModel.h"
#include "app/ViewValues.h"

namespace {

// The ids of lines that show no chat or project, fixed so that the view keeps their delegates.
QUuid lineId(const QString &name)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("{6d1f0c2e-5b7a-4f43-9e0a-2c8d5e7b9a14}"));
    // A version 5 UUID is a hash of the namespace and the name, so equal names give equal ids and
    // each line needs a name of its own.
    return QUuid::createUuidV5(space, name);
}

const QList<ConversationRow> &rowsOf(QAbstractItemModel *list)
{
    // The cast is not checked, so callers may pass only a ConversationListModel.
    return static_cast<ConversationListModel *>(list)->rows();
}

SidebarEntry sectionTitle(const QString &id, const QString &title, SidebarEntry::Trailing trailing, bool spaced)
{
    return SidebarEntry{.id = lineId(id), .kind = SidebarEntry::Kind::sectionTitle, .title = title,
                        .trailing = trailing, .spacedFromAbove = spaced};
}

SidebarEntry chat(const ConversationRow &row, bool inProject)
{
    // A filed chat still carries its pin state but does not offer the option.
    return SidebarEntry{.id = row.id, .kind = SidebarEntry::Kind::chat, .title = row.title,
                        .hasUnread = row.hasUnread, .isPinned = row.isPinned, .showsPinOption = !inProject,
                        .isInProject = inProject};
}

QString kindName(SidebarEntry::Kind kind)
{
    switch (kind) {
    case SidebarEntry::Kind::sectionTitle: return QStringLiteral("section");
    case SidebarEntry::Kind::chat: return QStringLiteral("chat");
    case SidebarEntry::Kind::project: return QStringLiteral("project");
    case SidebarEntry::Kind::noChats: return QStringLiteral("noChats");
    }
    return {};
}

QString trailingName(SidebarEntry::Trailing trailing)
{
    switch (trailing) {
    case SidebarEntry::Trailing::none: return {};
    case SidebarEntry::Trailing::newProject: return QStringLiteral("newProject");
    case SidebarEntry::Trailing::deleteAll: return QStringLiteral("deleteAll");
    }
    return {};
}

} // namespace

SidebarListModel::SidebarListModel(QObject *parent)
    : KeyedListModel(parent)
{
    // Fires once; the rebuild() it triggers starts it again for the following day.
    m_dayChange.setSingleShot(true);
    connect(&m_dayChange, &QTimer::timeout, this, &SidebarListModel::rebuild);
}

QHash<int, QByteArray> SidebarListModel::roleNames() const
{
    return {
        {IdRole, "entryId"},
        {KindRole, "kind"},
        {TitleRole, "title"},
        {TrailingRole, "trailing"},
        {SpacedFromAboveRole, "spacedFromAbove"},
        {HasUnreadRole, "hasUnread"},
        {IsPinnedRole, "isPinned"},
        {ShowsPinOptionRole, "showsPinOption"},
        {IsInProjectRole, "isInProject"},
        {IsExpandedRole, "isExpanded"},
    };
}

QVariant SidebarListModel::roleValue(const SidebarEntry &entry, int role) const
{
    switch (role) {
    case IdRole: return ViewValues::of(entry.id);
    case KindRole: return kindName(entry.kind);
    case TitleRole: return entry.title;
    case TrailingRole: return trailingName(entry.trailing);
    case SpacedFromAboveRole: return entry.spacedFromAbove;
    case HasUnreadRole: return entry.hasUnread;
    case IsPinnedRole: return entry.isPinned;
    case ShowsPinOptionRole: return entry.showsPinOption;
    case IsInProjectRole: return entry.isInProject;
    case IsExpandedRole: return entry.isExpanded;
    }
    return {};
}

QObject *SidebarListModel::viewModel() const
{
    return m_viewModel;
}

void SidebarListModel::setViewModel(QObject *viewModel)
{
    auto *chat = qobject_cast<ChatViewModel *>(viewModel);
    if (chat == m_viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = chat;
    if (chat) {
        connect(chat, &ChatViewModel::conversationsChanged, this, &SidebarListModel::rebuild);
        connect(chat, &ChatViewModel::projectsChanged, this, &SidebarListModel::rebuild);
    }
    rebuild();
    emit viewModelChanged();
}

void SidebarListModel::toggleExpanded(const QString &projectId)
{
    const QUuid id = QUuid::fromString(projectId);
    // remove() tells whether the id was there: an unfolded project is folded by it, and a folded
    // one is inserted instead.
    if (!m_expandedProjectIds.remove(id))
        m_expandedProjectIds.insert(id);
    rebuild();
}

void SidebarListModel::setCalendarSource(std::function<HistoryCalendar()> source)
{
    // Called in each rebuild() with a view model, so it must hold a callable; an empty
    // std::function throws.
    m_calendarSource = std::move(source);
    rebuild();
}

void SidebarListModel::rebuild()
{
    // No view model means no rows, and the day timer is not started again.
    if (!m_viewModel) {
        setRows({});
        return;
    }
    ChatViewModel &chats = *m_viewModel;
    QList<SidebarEntry> entries;

    const QList<ConversationRow> &pinned = rowsOf(chats.pinnedConversationList());
    if (!pinned.isEmpty()) {
        entries.append(sectionTitle(QStringLiteral("pinned"), tr("Pinned"), SidebarEntry::Trailing::none, false));
        for (const ConversationRow &row : pinned)
            entries.append(chat(row, false));
    }

    const QList<Project> projects = chats.sortedProjects();
    if (!projects.isEmpty()) {
        entries.append(sectionTitle(QStringLiteral("projects"), tr("Projects"), SidebarEntry::Trailing::newProject, false));
        for (const Project &project : projects) {
            const bool expanded = m_expandedProjectIds.contains(project.id);
            entries.append(SidebarEntry{.id = project.id, .kind = SidebarEntry::Kind::project, .title = project.name,
                                        .isExpanded = expanded});
            // The chats of a folded project are not even fetched; unfolding runs rebuild() again
            // and adds them.
            if (!expanded)
                continue;
            const QList<ConversationRow> &filed = rowsOf(chats.conversationList(project.id));
            // The project id in the name keeps these lines apart when several empty projects are
            // unfolded.
            if (filed.isEmpty())
                entries.append(SidebarEntry{.id = lineId(QStringLiteral("empty ") + project.id.toString()),
                                            .kind = SidebarEntry::Kind::noChats, .title = tr("No chats yet")});
            for (const ConversationRow &row : filed)
                entries.append(chat(row, true));
        }
    }

    const QList<ConversationRow> &history = rowsOf(chats.unpinnedUnfiledConversationList());
    // Read once, so that the titles and the timer work from the same now; a day change between two
    // reads could otherwise leave the old titles up for a day.
    const HistoryCalendar calendar = m_calendarSource();
    const auto buckets = ChatHistoryBuckets::dateBuckets(history, calendar);
    for (qsizetype i = 0; i < buckets.size(); ++i) {
        // Only the first title offers to delete the history, and only when it holds more than one chat.
        const bool offersDeleteAll = i == 0 && history.size() >= 2;
        // The id comes from the position, because a title can occur twice: chats dated tomorrow,
        // today and three days ago give "Previous 7 Days", "Today" and "Previous 7 Days" again, as
        // buckets 0, 1 and 2.
        entries.append(sectionTitle(QStringLiteral("bucket %1").arg(i), buckets.at(i).title,
                                    offersDeleteAll ? SidebarEntry::Trailing::deleteAll : SidebarEntry::Trailing::none,
                                    i > 0));
        for (const ConversationRow &row : buckets.at(i).conversations)
            entries.append(chat(row, false));
    }

    setRows(entries);
    scheduleDayChange(calendar);
}

void SidebarListModel::scheduleDayChange(const HistoryCalendar &calendar)
{
    const QDateTime now = calendar.now.toTimeZone(calendar.timeZone);
    const QDateTime nextDay = now.date().addDays(1).startOfDay(calendar.timeZone);
    // At 23:59:30 this waits 30000 + 1000 = 31000 ms; the extra second puts the rebuild after the
    // day has changed. The lower bound keeps rebuilds by the timer at least a second apart. The
    // upper bound cuts a day of 25 hours short, and the rebuild then rearms the timer for the
    // rest.
    const qint64 untilNextDay = qBound(qint64(1000), now.msecsTo(nextDay) + 1000, qint64(24) * 3600 * 1000);
    m_dayChange.start(std::chrono::milliseconds(untilNextDay));
}
