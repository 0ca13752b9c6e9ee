#pragma once

#include "core/ChatMessage.h"
#include "core/Conversation.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

// What the statistics are told about the chats once a second: the open chat as it is on screen, and
// every other stored conversation for the figures over all chats.
struct ChatSnapshot {
    QList<ChatMessage> messages;
    QString draft;
    QString modelId;
    std::optional<QString> modelName;
    bool generating = false;
    QList<Conversation> otherConversations;
};

// Counts of user-perceived characters, remembered so that a chat that did not change is not counted
// again at the next snapshot. Only what the last call was given is remembered.
class CharacterCounts {
public:
    qint64 ofMessages(const QList<ChatMessage> &messages);
    qint64 ofConversations(const QList<Conversation> &conversations);

private:
    QHash<QUuid, std::pair<MessageText, qint64>> m_messages;
    QHash<QUuid, std::pair<QList<ChatMessage>, qint64>> m_conversations;
};
