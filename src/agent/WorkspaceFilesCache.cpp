/*
 * Keeps three layers of results between calls: the events of each earlier message, the file set
 * after all of those, and the reading state of the last message. A call first checks the earlier
 * messages and derives again from the first one that changed, then reads the last message on top.
 * Its closed blocks are replayed once into a kept set, while its open block is replayed into a
 * throwaway copy.
 */
#include "agent/WorkspaceFilesCache.h"
#include "core/ChatMessage.h"

WorkspaceFilesCache::Source WorkspaceFilesCache::Source::of(const ChatMessage &message)
{
    return {message.id, message.isUser, message.isError, message.toolResult()};
}

bool WorkspaceFilesCache::Entry::readsFrom(const ChatMessage &message) const
{
    return source == Source::of(message) && message.content == content;
}

WorkspaceFilesCache::Entry WorkspaceFilesCache::entryFor(const ChatMessage &message)
{
    // The reply that was streamed last has been read already.
    const QString text = message.content.text();
    // When a new message arrives, the former last one moves among the earlier ones while m_last
    // still describes it, so its events can be taken over. This needs deriveEarlier to run before
    // filesWithLast replaces m_last.
    if (m_last && m_last->source == Source::of(message) && m_last->reply.text() == text) {
        GrowingReplyEvents &reply = m_last->reply;
        return {m_last->source, text,
                reply.mightContainFiles() ? reply.closedEvents() + reply.openEvents() : QList<WorkspaceParser::Event>{}};
    }
    return {Source::of(message), text, WorkspaceParser::workspaceEvents(message)};
}

void WorkspaceFilesCache::deriveEarlier(const QList<ChatMessage> &messages, qsizetype count)
{
    // How many leading messages are unchanged since the last call.
    qsizetype unchanged = 0;
    const qsizetype comparable = std::min(count, m_earlier.size());
    while (unchanged < comparable && m_earlier[unchanged].readsFrom(messages[unchanged]))
        ++unchanged;

    // A file set cannot undo a replay, so a changed or dropped message means rebuilding from the
    // unchanged ones. If messages were only added, the kept set already fits and just the new ones
    // are replayed.
    if (unchanged < m_earlier.size()) { // a change among them: replay from the start
        m_afterEarlier = {};
        for (qsizetype i = 0; i < unchanged; ++i)
            WorkspaceParser::replay(m_earlier[i].events, m_afterEarlier);
    }
    m_earlier.resize(unchanged);
    for (qsizetype i = unchanged; i < count; ++i) {
        m_earlier.append(entryFor(messages[i]));
        WorkspaceParser::replay(m_earlier.last().events, m_afterEarlier);
    }
}

QList<WorkspaceFile> WorkspaceFilesCache::files(const QList<ChatMessage> &messages,
                                                const std::optional<QUuid> &appendedReply)
{
    if (messages.isEmpty()) {
        *this = {};
        return {};
    }
    const qsizetype earlierCount = messages.size() - 1;
    bool earlierChanged = m_earlier.size() != earlierCount;
    for (qsizetype i = 0; !earlierChanged && i < earlierCount; ++i)
        earlierChanged = !m_earlier[i].readsFrom(messages[i]);
    if (earlierChanged)
        deriveEarlier(messages, earlierCount);
    return filesWithLast(messages.last(), messages.last().id == appendedReply, earlierChanged);
}

QList<WorkspaceFile> WorkspaceFilesCache::filesWithLast(const ChatMessage &message, bool appended, bool earlierChanged)
{
    if (!WorkspaceParser::writesFiles(message)) {
        m_last.reset();
        return m_afterEarlier.files();
    }
    const Source source = Source::of(message);
    const bool another = !m_last || m_last->source != source;
    if (another)
        m_last = Last{source, {}, {}, 0};
    Last &last = *m_last;
    const QString text = message.content.text();
    const bool continues = appended ? last.reply.readAppended(text) : last.reply.read(text);
    // The kept set was built on the earlier files and on the text read so far; once either is
    // different it must start over from m_afterEarlier.
    if (!continues || another || earlierChanged) {
        last.closed = m_afterEarlier;
        last.closedReplayed = 0;
    }
    if (!last.reply.mightContainFiles())
        return m_afterEarlier.files();

    const QList<WorkspaceParser::Event> &closed = last.reply.closedEvents();
    // With 3 closed events of which 2 were replayed before, only the third is applied here.
    WorkspaceParser::replay(closed.sliced(last.closedReplayed), last.closed);
    last.closedReplayed = closed.size();
    // The open block will be read again with more text, so its partial result goes into a copy and
    // never into `closed`.
    WorkspaceFileSet files = last.closed;
    WorkspaceParser::replay(last.reply.openEvents(), files);
    return files.files();
}
