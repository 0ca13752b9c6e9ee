#include "ConversationSearch.h"

#include "core/PieceWorkers.h"

#include <QSet>
#include <QtConcurrentMap>

void ConversationSearch::update(const QList<Conversation> &conversations)
{
    QSet<QUuid> present;
    present.reserve(conversations.size());
    QList<const Conversation *> stale;
    for (const Conversation &conversation : conversations) {
        present.insert(conversation.id);
        const auto folded = m_folded.constFind(conversation.id);
        if (folded == m_folded.constEnd() || folded->title != conversation.title
            || !folded->messages.isSharedWith(conversation.messages)
            || folded->lowerContents.size() != conversation.messages.size())
            stale.append(&conversation);
    }
    bool changed = !stale.isEmpty();
    for (auto it = m_folded.begin(); it != m_folded.end();) {
        if (present.contains(it.key())) {
            ++it;
        } else {
            it = m_folded.erase(it);
            changed = true;
        }
    }
    // Lower-casing every message of a large store is the costly part: it is shared between the cores.
    const QList<Folded> folded = QtConcurrent::blockingMapped(pieceWorkers(), stale, [](const Conversation *conversation) {
        Folded entry{conversation->title, conversation->messages, conversation->title.toLower(), {}};
        entry.lowerContents.reserve(conversation->messages.size());
        for (const ChatMessage &message : conversation->messages)
            entry.lowerContents.append(message.content.text().toLower());
        return entry;
    });
    for (qsizetype i = 0; i < stale.size(); ++i)
        m_folded.insert(stale.at(i)->id, folded.at(i));
    if (changed)
        m_lastQuery.clear(); // the chats found before may no longer be the ones that match
}

bool ConversationSearch::matches(const Folded &folded, const QString &query) const
{
    if (folded.lowerTitle.contains(query))
        return true;
    for (const QString &content : folded.lowerContents) {
        if (content.contains(query))
            return true;
    }
    return false;
}

QList<Conversation> ConversationSearch::matching(const QList<Conversation> &conversations, const QString &query)
{
    update(conversations);
    // Whatever contains the query contains every part of it, so only the earlier matches can match now.
    const bool narrows = !m_lastQuery.isEmpty() && query.contains(m_lastQuery);
    QSet<QUuid> matched;
    QList<Conversation> found;
    for (const Conversation &conversation : conversations) {
        if (narrows && !m_lastMatches.contains(conversation.id))
            continue;
        const auto folded = m_folded.constFind(conversation.id);
        if (folded == m_folded.constEnd() || !matches(*folded, query))
            continue;
        matched.insert(conversation.id);
        found.append(conversation);
    }
    m_lastQuery = query;
    m_lastMatches = std::move(matched);
    return found;
}
