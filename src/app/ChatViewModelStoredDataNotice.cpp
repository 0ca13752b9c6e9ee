// The notice about stored data: lists that could not be read and older keys left where they were (said
// once), and changes that cannot be saved (said while it lasts: the settings domain and the chat files keep
// them and try again until they are written).

#include "app/ChatViewModel.h"

#include "platform/UserDefaults.h"

#include <algorithm>

namespace {
QString saveFailureText(const QString &reason)
{
    return QStringLiteral("Your chats cannot be saved right now: %1. Ovri keeps your changes and keeps trying; this "
                          "message goes away once they are saved.")
        .arg(reason);
}
} // namespace

std::optional<QString> ChatViewModel::saveFailure() const
{
    if (auto failure = m_defaults.writeFailure())
        return failure;
    return m_storedConversations.writeFailure();
}

void ChatViewModel::refreshStoredDataNotice()
{
    QStringList lines;
    if (m_unreadableDataNotice)
        lines << *m_unreadableDataNotice;
    if (m_keysLeftBehindNotice)
        lines << *m_keysLeftBehindNotice;
    const std::optional<QString> saveFailure = this->saveFailure();
    if (!saveFailure)
        m_saveFailureDismissed = false; // a later failure is told again
    else if (!m_saveFailureDismissed)
        lines << saveFailureText(*saveFailure);
    const std::optional<QString> notice = lines.isEmpty() ? std::nullopt : std::optional(lines.join(QLatin1Char('\n')));
    assign(m_storedDataNotice, notice, &ChatViewModel::storedDataNoticeChanged);
}

void ChatViewModel::chatFilesWriteFailureChanged()
{
    constexpr int firstPauseMs = 1000;
    constexpr int longestPauseMs = 30000;
    refreshStoredDataNotice();
    if (!m_storedConversations.writeFailure()) {
        m_chatFilesRetry->stop();
        m_chatFilesRetry->setInterval(0);
        return;
    }
    if (m_chatFilesRetry->isActive())
        return; // an attempt is planned already
    // Each failed attempt waits twice as long as the one before.
    const int pause = m_chatFilesRetry->interval() == 0 ? firstPauseMs
                                                        : std::min(m_chatFilesRetry->interval() * 2, longestPauseMs);
    m_chatFilesRetry->start(pause);
}

void ChatViewModel::dismissStoredDataNotice()
{
    m_unreadableDataNotice.reset();
    m_keysLeftBehindNotice.reset();
    m_saveFailureDismissed = saveFailure().has_value();
    refreshStoredDataNotice();
}
