#pragma once

#include "agent/GrowingReplyEvents.h"
#include "agent/WorkspaceFileSet.h"

#include <QList>
#include <QUuid>
#include <optional>

struct ChatMessage;

// Derives a chat's workspace again at every streamed update of a reply without reading the finished
// messages again: each message's events are kept with the text they came from, and so is the file set
// after all messages but the last. The last message is read as it grows: an update that only adds to it
// reads just what was added, and replays only the blocks that it closed or that are still open.
// Gives the same files as WorkspaceParser::files(messages). Main thread only.
class WorkspaceFilesCache {
public:
    // `appendedReply`: the id of a reply whose text has only been appended to since the last call, as the
    // send pipeline does while it streams; that text is then not compared again with what was read of it.
    QList<WorkspaceFile> files(const QList<ChatMessage> &messages, const std::optional<QUuid> &appendedReply = {});

private:
    // What decides whether a message takes part in the workspace, besides its text.
    struct Source {
        QUuid id;
        bool isUser = false;
        bool isError = false;
        bool isToolResult = false;

        static Source of(const ChatMessage &message);
        bool operator==(const Source &) const = default;
    };
    struct Entry {
        Source source;
        QString content;
        QList<WorkspaceParser::Event> events;

        bool readsFrom(const ChatMessage &message) const;
    };
    struct Last {
        Source source;
        GrowingReplyEvents reply;
        WorkspaceFileSet closed;     // the earlier messages' files after the reply's closed blocks
        qsizetype closedReplayed = 0; // how many closed events `closed` holds
    };

    void deriveEarlier(const QList<ChatMessage> &messages, qsizetype count);
    Entry entryFor(const ChatMessage &message);
    QList<WorkspaceFile> filesWithLast(const ChatMessage &message, bool appended, bool earlierChanged);

    QList<Entry> m_earlier;     // one per message but the last, in chat order
    WorkspaceFileSet m_afterEarlier; // the files after all of them
    std::optional<Last> m_last;
};
