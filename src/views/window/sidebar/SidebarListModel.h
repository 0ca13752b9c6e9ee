#pragma once

#include "HistoryCalendar.h"
#include "SidebarEntry.h"
#include "core/KeyedListModel.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class ChatViewModel;

// Everything the sidebar lists under its navigation rows, in order: the pinned chats under "Pinned", the
// projects under "Projects" with the chats of each unfolded one under it, and the history under its date
// titles. Read from the chat view model and laid out again whenever its chats or projects change (and at
// midnight, when the date titles move on); only the lines that changed are reported. The set of unfolded
// projects is the sidebar's own state and starts empty.
class SidebarListModel : public KeyedListModel<SidebarEntry> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        KindRole,      // "section", "chat", "project" or "noChats"
        TitleRole,
        TrailingRole,  // "", "newProject" or "deleteAll"
        SpacedFromAboveRole,
        HasUnreadRole,
        IsPinnedRole,
        ShowsPinOptionRole,
        IsInProjectRole,
        IsExpandedRole,
    };

    explicit SidebarListModel(QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    QObject *viewModel() const;
    void setViewModel(QObject *viewModel);

    // Folds the project's chats in when they show, out otherwise.
    Q_INVOKABLE void toggleExpanded(const QString &projectId);

    // Where "now" and the calendar come from (the system's by default).
    void setCalendarSource(std::function<HistoryCalendar()> source);

signals:
    void viewModelChanged();

protected:
    QVariant roleValue(const SidebarEntry &entry, int role) const override;

private:
    void rebuild();
    void scheduleDayChange(const HistoryCalendar &calendar);

    QPointer<ChatViewModel> m_viewModel;
    QSet<QUuid> m_expandedProjectIds;
    std::function<HistoryCalendar()> m_calendarSource = &HistoryCalendar::system;
    QTimer m_dayChange;
};
