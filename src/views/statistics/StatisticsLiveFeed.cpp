/*
 * A one-second timer and, for a feed that drives the history, the open chat's change signals all
 * lead to refreshSnapshot, which hands the chat's state to the tracker. No figure is stored here:
 * the getters read the tracker when called, and figuresChanged, sent by each beat and by the
 * tracker's liveSamplesChanged, makes bindings call them again. The setters rebuild the chat
 * connections through watchChat, so chat, running and drivesHistory can be set in any order.
 */
#include "views/statistics/StatisticsLiveFeed.h"

#include "app/ChatViewModel.h"
#include "stats/StatisticsTracker.h"

StatisticsLiveFeed::StatisticsLiveFeed(QObject *parent) : StatisticsLiveFeed(StatisticsTracker::shared(), parent) {}

StatisticsLiveFeed::StatisticsLiveFeed(StatisticsTracker &tracker, QObject *parent) : QObject(parent), m_tracker(tracker)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &StatisticsLiveFeed::tick);
    connect(&m_tracker, &StatisticsTracker::liveSamplesChanged, this, &StatisticsLiveFeed::figuresChanged);
}

ChatSnapshot StatisticsLiveFeed::snapshotOf(const ChatViewModel &chat)
{
    ChatSnapshot snapshot{.messages = chat.messages(),
                          .draft = chat.inputText(),
                          .modelId = chat.selectedModel(),
                          .generating = chat.isGenerating()};
    const QList<APIModel> models = chat.chatModels();
    const auto selected = std::find_if(models.cbegin(), models.cend(),
                                       [&chat](const APIModel &model) { return model.id == chat.selectedModel(); });
    // A selected model that is not in the list leaves modelName at its default; modelId is passed
    // on either way.
    if (selected != models.cend())
        snapshot.modelName = selected->name;
    // With no open conversation openId is empty and differs from every id, so all stored
    // conversations are appended.
    const std::optional<QUuid> openId = chat.currentConversationId();
    for (const Conversation &conversation : chat.conversations()) {
        if (conversation.id != openId)
            snapshot.otherConversations.append(conversation);
    }
    return snapshot;
}

ChatViewModel *StatisticsLiveFeed::chat() const
{
    return m_chat;
}

void StatisticsLiveFeed::setChat(ChatViewModel *chat)
{
    if (m_chat == chat)
        return;
    m_chat = chat;
    watchChat();
    emit chatChanged();
}

void StatisticsLiveFeed::setRunning(bool running)
{
    if (running == isRunning())
        return;
    if (running) {
        m_timer.start();
        if (m_drivesHistory)
            refreshSnapshot();
    } else {
        m_timer.stop();
    }
    // Comes after the timer was started or stopped, because watchChat reads isRunning, which is
    // the timer's own state.
    watchChat();
    emit runningChanged();
}

void StatisticsLiveFeed::setDrivesHistory(bool drives)
{
    if (m_drivesHistory == drives)
        return;
    m_drivesHistory = drives;
    watchChat();
    emit drivesHistoryChanged();
}

// The page's feed follows the open chat between beats while it runs.
void StatisticsLiveFeed::watchChat()
{
    // Old connections go first, so a repeated call never leaves one signal refreshing twice and a
    // replaced chat is no longer heard.
    for (const QMetaObject::Connection &connection : std::as_const(m_chatConnections))
        disconnect(connection);
    m_chatConnections.clear();
    if (!m_chat || !m_drivesHistory || !isRunning())
        return;
    m_messageCount = m_chat->messages().size();
    const auto refresh = [this] { refreshSnapshot(); };
    m_chatConnections = {
        connect(m_chat, &ChatViewModel::messagesChanged, this,
                [this] {
                    // Only a new count refreshes at once: going from 4 to 5 messages does, while a
                    // change within the fifth waits for the next beat.
                    if (m_chat->messages().size() != m_messageCount)
                        refreshSnapshot();
                }),
        connect(m_chat, &ChatViewModel::inputTextChanged, this, refresh),
        connect(m_chat, &ChatViewModel::selectedModelChanged, this, refresh),
        connect(m_chat, &ChatViewModel::isGeneratingChanged, this, refresh),
    };
}

void StatisticsLiveFeed::refreshSnapshot()
{
    if (!m_chat)
        return;
    // Stored on beats too, so the next messagesChanged is compared with the count of the latest
    // snapshot.
    m_messageCount = m_chat->messages().size();
    m_tracker.syncChatState(snapshotOf(*m_chat));
}

void StatisticsLiveFeed::tick()
{
    // The history moves on even without a chat. figuresChanged comes last, so that views read the
    // tracker after both steps.
    if (m_drivesHistory)
        m_tracker.tickTPMHistory();
    refreshSnapshot();
    emit figuresChanged();
}

qint64 StatisticsLiveFeed::liveRPM() const
{
    return m_tracker.liveRPM();
}

qint64 StatisticsLiveFeed::liveTPM() const
{
    return m_tracker.liveTPM();
}

qint64 StatisticsLiveFeed::wholeTokensPerSecond() const
{
    // The cast drops the decimals: 12.7 gives 12 here and "13" in roundedTokensPerSecond.
    return qint64(m_tracker.tokensPerSecond());
}

QString StatisticsLiveFeed::roundedTokensPerSecond() const
{
    return QString::asprintf("%.0f", m_tracker.tokensPerSecond());
}

QString StatisticsLiveFeed::uptime() const
{
    return StatisticsTracker::formatUptime(double(m_tracker.sessionStart().msecsTo(m_tracker.now())) / 1000.0);
}
