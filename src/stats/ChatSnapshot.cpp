/*
 * Sums characters over messages or whole conversations, reusing a count from the previous call
 * when both id and content match. Each method fills a new map while reading the old one.
 */
#include "stats/ChatSnapshot.h"

#include "core/Graphemes.h"

qint64 CharacterCounts::ofMessages(const QList<ChatMessage> &messages)
{
    QHash<QUuid, std::pair<MessageText, qint64>> counted;
    qint64 total = 0;
    for (const ChatMessage &message : messages) {
        const auto known = m_messages.constFind(message.id);
        // The id alone isn't enough: a reply being streamed may keep its id while its text grows.
        const qint64 count = known != m_messages.cend() && known->first == message.content
                                 ? known->second
                                 : Graphemes::count(message.content.text());
        counted.insert(message.id, {message.content, count});
        total += count;
    }
    // Replaced only after the loop, which still reads the old map; entries not passed this time
    // drop out.
    m_messages = std::move(counted);
    return total;
}

qint64 CharacterCounts::ofConversations(const QList<Conversation> &conversations)
{
    QHash<QUuid, std::pair<QList<ChatMessage>, qint64>> counted;
    qint64 total = 0;
    for (const Conversation &conversation : conversations) {
        const auto known = m_conversations.constFind(conversation.id);
        qint64 count = 0;
        // An unchanged conversation still shares its message list, so this comparison is immediate.
        if (known != m_conversations.cend() && known->first == conversation.messages) {
            count = known->second;
        } else {
            // One changed message makes the whole conversation be counted again.
            for (const ChatMessage &message : conversation.messages)
                count += Graphemes::count(message.content.text());
        }
        counted.insert(conversation.id, {conversation.messages, count});
        total += count;
    }
    m_conversations = std::move(counted);
    return total;
}
