#include "agent/WorkspaceFilesCache.h"
#include "core/ChatMessage.h"

bool WorkspaceFilesCache::Entry::readsFrom(const ChatMessage &message) const
{
    return id == message.id && isUser == message.isUser && isError == message.isError
           && isToolResult == message.toolResult() && content == message.content;
}

const WorkspaceFilesCache::Entry &WorkspaceFilesCache::entryFor(qsizetype index, const ChatMessage &message)
{
    if (index < m_entries.size() && m_entries[index].readsFrom(message))
        return m_entries[index];
    Entry entry{message.id, message.content, message.isUser, message.isError, message.toolResult(),
                WorkspaceParser::workspaceEvents(message)};
    if (index < m_entries.size())
        m_entries[index] = std::move(entry);
    else
        m_entries.append(std::move(entry));
    return m_entries[index];
}

QList<WorkspaceFile> WorkspaceFilesCache::files(const QList<ChatMessage> &messages)
{
    // How many leading messages are unchanged since the last call.
    qsizetype unchanged = 0;
    const qsizetype comparable = std::min(messages.size(), m_entries.size());
    while (unchanged < comparable && m_entries[unchanged].readsFrom(messages[unchanged]))
        ++unchanged;

    const qsizetype beforeLast = std::max<qsizetype>(messages.size() - 1, 0);
    WorkspaceFileSet files;
    qsizetype next = 0;
    if (m_beforeLastCount <= unchanged && m_beforeLastCount <= beforeLast) {
        files = m_beforeLast;
        next = m_beforeLastCount;
    }
    for (; next < messages.size(); ++next) {
        if (next == beforeLast) {
            m_beforeLast = files;
            m_beforeLastCount = beforeLast;
        }
        WorkspaceParser::replay(entryFor(next, messages[next]).events, files);
    }
    if (messages.isEmpty()) {
        m_beforeLast = {};
        m_beforeLastCount = 0;
    }
    m_entries.resize(messages.size());
    return files.files();
}
