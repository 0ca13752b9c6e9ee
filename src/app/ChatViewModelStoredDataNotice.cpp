// The notice about stored data: values and lists that could not be read and older keys left where they
// were (said once), and changes that cannot be saved (said while it lasts: the settings domain and the chat
// files keep them and try again until they are written).

#include "app/ChatViewModel.h"

#include "core/RecoveredValues.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace {

// What the user calls a stored value; the chats have lines of their own.
QString valueName(const QString &key)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("tavo_projects"), QStringLiteral("projects")},
        {QStringLiteral("custom_instructions"), QStringLiteral("custom instructions")},
        {QStringLiteral("ovri_memories"), QStringLiteral("memory facts")},
        {QStringLiteral("tavo_custom_providers"), QStringLiteral("custom providers")},
        {QStringLiteral("ovri_image_providers"), QStringLiteral("image connections")},
        {QStringLiteral("tavo_local_models"), QStringLiteral("local models")},
        {QStringLiteral("statistics_prompt_events"), QStringLiteral("statistics")},
        {QStringLiteral("statistics_token_usage_events"), QStringLiteral("statistics")},
        {QStringLiteral("statistics_speed_samples"), QStringLiteral("statistics")},
    };
    return names.value(key, QStringLiteral("settings"));
}

QString unusableValueText(const UserDefaults::UnusableValue &value, const QString &dataFolder)
{
    const QString name = valueName(value.key);
    if (value.readFailure)
        return QStringLiteral("Your saved %1 could not be read: %2. They were left unchanged in %3, and changes to "
                              "them are not saved.")
            .arg(name, *value.readFailure, value.filePath);
    if (value.isRefusingChanges)
        return QStringLiteral("Your saved %1 could not be read, and no copy of them could be made in %2. They were "
                              "left unchanged in %3, and changes to them are not saved.")
            .arg(name, RecoveredValues::folder(dataFolder), value.filePath);
    return QStringLiteral("Your saved %1 could not be read. They were kept unchanged in %2.")
        .arg(name, value.keptAsidePath.value_or(QString()));
}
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
    for (const UserDefaults::UnusableValue &value : m_defaults.unusableValues()) {
        if (value.key != conversationsKey && !m_unusableValuesDismissed.contains(value.key))
            lines << unusableValueText(value, m_dataFolder);
    }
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
    for (const UserDefaults::UnusableValue &value : m_defaults.unusableValues())
        m_unusableValuesDismissed.insert(value.key);
    m_saveFailureDismissed = saveFailure().has_value();
    refreshStoredDataNotice();
}
