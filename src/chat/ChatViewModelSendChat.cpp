// A send writes into the chat it started in. While that chat is open the writes go through the open
// chat's messages; once the user has opened another one they go into the stored conversation.

#include "app/ChatViewModel.h"
#include "app/MessageListModel.h"
#include "chat/ChatSend.h"

#include <algorithm>

namespace {
// The pointer leads into the list itself, so use it at once and don't keep it across a co_await or
// a change to the list. It is null when the chat has been deleted.
Conversation *findConversation(QList<Conversation> &conversations, const std::optional<QUuid> &id)
{
    const auto found = std::find_if(conversations.begin(), conversations.end(),
                                    [&](const Conversation &conversation) { return conversation.id == id; });
    return found == conversations.end() ? nullptr : &*found;
}
} // namespace

// Both ids are optional, and two empty ones compare equal: a send in a chat that has no id yet
// counts as open.
bool ChatViewModel::isOpenChat(const ChatSend &send) const
{
    return send.conversationId == m_currentConversationId;
}

QList<ChatMessage> ChatViewModel::sendChatMessages(const ChatSend &send) const
{
    if (isOpenChat(send))
        return messages();
    // Searched here directly because findConversation needs a mutable list and this method is
    // const. A deleted chat gives an empty list, not an error.
    const auto stored = std::find_if(m_conversations.begin(), m_conversations.end(),
                                     [&](const Conversation &conversation) { return conversation.id == send.conversationId; });
    return stored == m_conversations.end() ? QList<ChatMessage>() : stored->messages;
}

// If the chat is gone the message is dropped silently. A stored chat changes in memory only, so
// runAgentLoop follows each append with saveSendChat.
void ChatViewModel::appendToSendChat(const ChatSend &send, const ChatMessage &message)
{
    if (isOpenChat(send))
        appendMessage(message);
    else if (Conversation *stored = findConversation(m_conversations, send.conversationId))
        stored->messages.append(message);
}

void ChatViewModel::removeFromSendChat(const ChatSend &send, const QUuid &id)
{
    if (isOpenChat(send)) {
        // An id without a row must not announce a change.
        if (m_messageList->indexOf(id) >= 0) {
            m_messageList->removeRowOf(id);
            emit messagesChanged();
        }
    } else if (Conversation *stored = findConversation(m_conversations, send.conversationId)) {
        stored->messages.removeIf([&id](const ChatMessage &message) { return message.id == id; });
    }
}

// The result tells callers whether the message was still there: the image turn removes its stored
// picture on false, and the local turn skips its memory reading.
bool ChatViewModel::editInSendChat(const ChatSend &send, const QUuid &id, const std::function<void(ChatMessage &)> &edit)
{
    if (isOpenChat(send))
        return updateMessage(id, edit);
    Conversation *stored = findConversation(m_conversations, send.conversationId);
    if (!stored)
        return false; // deleted meanwhile
    const auto message = std::find_if(stored->messages.begin(), stored->messages.end(),
                                      [&](const ChatMessage &m) { return m.id == id; });
    if (message == stored->messages.end())
        return false;
    edit(*message);
    return true;
}

void ChatViewModel::saveSendChat(const ChatSend &send)
{
    if (isOpenChat(send)) {
        saveMessages();
    } else if (findConversation(m_conversations, send.conversationId)) {
        // Writes to a stored conversation emit nothing themselves, so this is where listeners hear
        // of them.
        emit conversationsChanged();
        persistConversations();
    }
}

// Looks only at the open chat's rows, whichever chat a send belongs to.
bool ChatViewModel::editMessageInPlace(const QUuid &id, const std::function<void(ChatMessage &)> &edit)
{
    const qsizetype row = m_messageList->indexOf(id);
    if (row < 0)
        return false;
    m_messageList->editRowInPlace(row, edit);
    emit messagesChanged();
    return true;
}
