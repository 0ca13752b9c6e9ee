#pragma once

#include "core/ChatMessage.h"
#include "core/Conversation.h"

#include <QList>
#include <optional>

// What the worker that reads the stored chats at start-up hands back to the main thread.
struct LoadedConversations {
    // The stored list; nothing when it is absent or does not decode.
    std::optional<QList<Conversation>> stored;
    // The single chat of an older installation, when there is one to convert into a conversation.
    std::optional<QList<ChatMessage>> olderChat;
};
