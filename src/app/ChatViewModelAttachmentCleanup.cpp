/*
 * Deletes the stored copies of candidate attachments that no conversation, shown message or
 * pending attachment names any more. The names are gathered once the stored chats are loaded, and
 * only the file removal is handed to a worker thread.
 */
#include "app/ChatViewModel.h"

#include <QCoroFuture>
#include <QPointer>
#include <QSet>
#include <QtConcurrentRun>

QCoro::Task<void> ChatViewModel::removeUnnamedAttachments(std::shared_ptr<QList<MessageAttachment>> candidates)
{
    const QPointer<ChatViewModel> self(this);
    co_await untilConversationsLoaded(); // a chat not read yet may name the same copy
    // The shared list is read only after the wait, so candidates put into it by then count too.
    if (!self || candidates->isEmpty())
        co_return;
    QSet<QString> named;
    const auto name = [&named](const QList<MessageAttachment> &attachments) {
        for (const MessageAttachment &attachment : attachments)
            named.insert(attachment.storedFileName);
    };
    for (const Conversation &conversation : std::as_const(m_conversations))
        name(conversation.attachments());
    for (const ChatMessage &message : messages())
        name(message.attachments);
    name(pendingAttachments());

    QList<MessageAttachment> unnamed;
    for (const MessageAttachment &attachment : std::as_const(*candidates)) {
        if (!named.contains(attachment.storedFileName))
            unnamed.append(attachment);
    }
    if (unnamed.isEmpty())
        co_return;
    const AttachmentStore store = m_attachmentStore;
    // The worker gets its own store and list and touches no member of the view model.
    QFuture<void> removal = QtConcurrent::run([store, unnamed] { store.removeCopies(unnamed); });
    co_await removal;
}
