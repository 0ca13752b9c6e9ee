// What goes with deleted chats besides their records: their run and preview folders, the attachment copies
// nothing names any more, and the copies of them kept in the Recovered folder.

#include "app/ChatViewModel.h"

#include "core/JsonFields.h"
#include "core/RecoveredValues.h"
#include "workspace/PreviewFolder.h"
#include "workspace/RunFolder.h"
#include "workspace/WorkspaceKey.h"

#include <QCoroFuture>
#include <QPointer>
#include <QSet>
#include <QtConcurrentRun>
#include <chrono>

namespace {
// A copy younger than this may still be on its way into a message or the composer.
constexpr std::chrono::seconds copyInFlight{60};
} // namespace

QCoro::Task<void> ChatViewModel::removeTracesOfDeletedChats(std::shared_ptr<const DeletedChats> deleted)
{
    const QPointer<ChatViewModel> self(this);
    co_await untilConversationsLoaded(); // a chat not read yet may name the same copy, and be deleted too
    if (!self)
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
    // The deleted chats' own copies go at once; any other copy nothing names (a chip the user took out, one
    // left in the composer at a quit) once it is old enough not to be on its way in.
    QList<MessageAttachment> unnamed;
    for (const MessageAttachment &attachment : std::as_const(deleted->attachments)) {
        if (!named.contains(attachment.storedFileName))
            unnamed.append(attachment);
    }

    // Everything gone: the new chat left open starts without the workspace of an unsaved one before it.
    QStringList keys{deleted->everything ? QStringList{workspaceKey(std::nullopt)} : QStringList()};
    QStringList recoveredKeys{deleted->everything ? QStringList{conversationsKey, projectsKey} : QStringList()};
    for (const QUuid &id : deleted->ids) {
        keys << workspaceKey(id);
        if (!deleted->everything)
            recoveredKeys << conversationsKey + QLatin1Char('-') + JsonFields::uuidText(id);
    }
    const AttachmentStore store = m_attachmentStore;
    const QDateTime before = QDateTime::currentDateTimeUtc() - copyInFlight;
    QFuture<void> removal =
        QtConcurrent::run([store, unnamed, named, before, keys, recoveredKeys, dataFolder = m_dataFolder] {
            store.removeCopies(unnamed);
            store.removeCopiesNotNamed(named, before);
            RunFolder::remove(keys);
            PreviewFolder::remove(keys);
            for (const QString &key : recoveredKeys)
                RecoveredValues::removeCopies(dataFolder, key);
        });
    co_await removal;
}
