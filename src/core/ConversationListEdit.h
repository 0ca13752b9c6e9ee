#pragma once

#include "core/Conversation.h"

#include <QList>
#include <QUuid>

#include <optional>

// The position of the conversation `id` in `conversations`, or -1.
qsizetype indexOfConversation(const QList<Conversation> &conversations, const QUuid &id);

// How one list of conversations became another when the chats that stayed kept their order: the ids that
// went, and the positions in the new list of the chats that changed or came at its end.
struct ConversationListEdit {
    QList<QUuid> removed;
    QList<qsizetype> changed;

    bool isEmpty() const { return removed.isEmpty() && changed.isEmpty(); }

    // Absent when the lists differ in any other way (an order changed, a chat came in the middle) or in
    // more than `limit` chats.
    static std::optional<ConversationListEdit> between(const QList<Conversation> &before,
                                                       const QList<Conversation> &after, qsizetype limit);
};
