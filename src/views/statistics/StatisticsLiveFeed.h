#pragma once

#include "stats/ChatSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class ChatViewModel;
class StatisticsTracker;
Q_MOC_INCLUDE("app/ChatViewModel.h")

// The once-a-second heartbeat of a statistics view while it is shown: it hands the tracker a snapshot of
// the chats and tells the view to read the live figures again, so rates fall back to zero once nothing
// streams. The statistics page's feed also moves the tokens-per-minute history on, takes a snapshot when it
// starts and whenever the open chat's message count, draft, model or generating state changes.
class StatisticsLiveFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatViewModel *chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool drivesHistory READ drivesHistory WRITE setDrivesHistory NOTIFY drivesHistoryChanged)
    Q_PROPERTY(qint64 liveRPM READ liveRPM NOTIFY figuresChanged)
    Q_PROPERTY(qint64 liveTPM READ liveTPM NOTIFY figuresChanged)
    // Tokens per second cut to a whole number, and rounded to one (as text).
    Q_PROPERTY(qint64 wholeTokensPerSecond READ wholeTokensPerSecond NOTIFY figuresChanged)
    Q_PROPERTY(QString roundedTokensPerSecond READ roundedTokensPerSecond NOTIFY figuresChanged)
    Q_PROPERTY(QString uptime READ uptime NOTIFY figuresChanged)

public:
    explicit StatisticsLiveFeed(QObject *parent = nullptr);
    // A feed of `tracker` (tests pass their own).
    StatisticsLiveFeed(StatisticsTracker &tracker, QObject *parent = nullptr);

    // What the chats look like now, as the tracker is told: the open chat, its draft and model, and every
    // other stored conversation.
    static ChatSnapshot snapshotOf(const ChatViewModel &chat);

    ChatViewModel *chat() const;
    void setChat(ChatViewModel *chat);
    bool isRunning() const { return m_timer.isActive(); }
    void setRunning(bool running);
    bool drivesHistory() const { return m_drivesHistory; }
    void setDrivesHistory(bool drives);

    qint64 liveRPM() const;
    qint64 liveTPM() const;
    qint64 wholeTokensPerSecond() const;
    QString roundedTokensPerSecond() const;
    QString uptime() const;

    // One beat: what the timer does every second.
    void tick();

signals:
    void chatChanged();
    void runningChanged();
    void drivesHistoryChanged();
    void figuresChanged();

private:
    void refreshSnapshot();
    void watchChat();

    StatisticsTracker &m_tracker;
    QPointer<ChatViewModel> m_chat;
    QTimer m_timer;
    bool m_drivesHistory = false;
    qsizetype m_messageCount = 0;
    QList<QMetaObject::Connection> m_chatConnections;
};
