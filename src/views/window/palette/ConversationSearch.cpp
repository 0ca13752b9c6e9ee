/*
 * Filters chats by a query and remembers the query and matching ids, so that typing further
 * searches fewer chats. Candidates are picked first, tested in parallel, then collected in order.
 * The memory is valid only while the chats stay unchanged; forget() must be called when they
 * change.
 */
#include "ConversationSearch.h"

#include "LowerCaseFinder.h"
#include "core/PieceWorkers.h"

#include <QtConcurrentMap>

namespace {

bool holds(const Conversation &conversation, const LowerCaseFinder &finder)
{
    if (finder.isIn(conversation.title))
        return true;
    QByteArray utf8; // each compressed message's text in turn, read as it is
    for (const ChatMessage &message : conversation.messages) {
        const MessageText &content = message.content;
        if (content.isCompressed() ? finder.isInUtf8(content.compressedUtf8(utf8)) : finder.isIn(content.text()))
            return true;
    }
    return false;
}

} // namespace

QList<Conversation> ConversationSearch::matching(const QList<Conversation> &conversations, const QString &query)
{
    // Whatever contains the query contains every part of it, so only the earlier matches can match now.
    const bool narrows = !m_lastQuery.isEmpty() && query.contains(m_lastQuery);
    // Pointers into the caller's list avoid copying chats; they are used only during this call.
    QList<const Conversation *> candidates;
    for (const Conversation &conversation : conversations) {
        if (!narrows || m_lastMatches.contains(conversation.id))
            candidates.append(&conversation);
    }
    const LowerCaseFinder finder(query);
    // Results come back in candidate order, so held[i] belongs to candidates[i]. The call blocks
    // until all are done, which keeps the captured finder alive for the workers.
    const QList<bool> held = QtConcurrent::blockingMapped<QList<bool>>(
        pieceWorkers(), candidates, [&finder](const Conversation *conversation) { return holds(*conversation, finder); });

    QList<Conversation> found;
    m_lastMatches.clear();
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!held.at(i))
            continue;
        found.append(*candidates.at(i));
        m_lastMatches.insert(candidates.at(i)->id);
    }
    m_lastQuery = query;
    return found;
}

void ConversationSearch::forget()
{
    // An empty last query turns narrowing off, so the next search covers all chats.
    m_lastQuery.clear();
    m_lastMatches.clear();
}
