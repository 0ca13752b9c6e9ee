#pragma once

#include "agent/WorkspaceFileSet.h"

#include <QList>
#include <QUuid>

struct ChatMessage;

// Derives a chat's workspace again at every streamed update of a reply without reading the finished
// messages again: each message's events are kept with the text they came from, and so is the file set
// after all messages but the last. An update that only grows the last message costs one read of it.
// Gives the same files as WorkspaceParser::files(messages). Main thread only.
class WorkspaceFilesCache {
public:
    QList<WorkspaceFile> files(const QList<ChatMessage> &messages);

private:
    struct Entry {
        QUuid id;
        QString content;
        bool isUser = false;
        bool isError = false;
        bool isToolResult = false;
        QList<WorkspaceParser::Event> events;

        bool readsFrom(const ChatMessage &message) const;
    };

    const Entry &entryFor(qsizetype index, const ChatMessage &message);

    QList<Entry> m_entries;          // one per message of the last call, in chat order
    WorkspaceFileSet m_beforeLast;   // the files after every message of the last call but the last one
    qsizetype m_beforeLastCount = 0; // how many messages m_beforeLast holds
};
