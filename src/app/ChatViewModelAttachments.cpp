#include "app/ChatViewModel.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrentRun>
#include <variant>

namespace {
// What storing on the worker gives back: the new attachment, nothing, or the file system's words for a failure.
using StoreOutcome = std::variant<std::optional<MessageAttachment>, QString>;

StoreOutcome outcomeOf(const std::function<std::optional<MessageAttachment>()> &store)
{
    try {
        return store();
    } catch (const UserFacingError &error) {
        return error.text();
    }
}

const QString noClipboardImageNotice = QStringLiteral("No image found on the clipboard.");
} // namespace

void ChatViewModel::addAttachment(const QString &filePath)
{
    importAttachment(filePath); // runs to its end on its own
}

QCoro::Task<void> ChatViewModel::importAttachment(QString filePath)
{
    // A picked file may be large: the window must not freeze while it is copied. (Everything handed to the
    // awaited call is named first: g++ 12 mishandles temporaries inside a co_await expression.)
    const AttachmentStore store = m_attachmentStore;
    std::function<std::optional<MessageAttachment>()> copy = [store, filePath] {
        return std::optional(store.importFile(filePath, AttachmentStore::kindOfFile(filePath)));
    };
    const QString failurePrefix = QStringLiteral("Could not add attachment: ");
    const QString neverEmpty; // a copy gives an attachment or fails
    co_await addStoredOnWorker(std::move(copy), failurePrefix, neverEmpty);
}

void ChatViewModel::pasteImageAttachment()
{
    importPastedImage(); // runs to its end on its own
}

QCoro::Task<void> ChatViewModel::importPastedImage()
{
    const QImage image = AttachmentStore::clipboardImage();
    if (image.isNull()) {
        setComposerNotice(noClipboardImageNotice);
        co_return;
    }
    // Encoding a screen-sized image as PNG takes long enough to stall the window.
    const AttachmentStore store = m_attachmentStore;
    std::function<std::optional<MessageAttachment>()> encode = [store, image] { return store.importImage(image); };
    const QString failurePrefix = QStringLiteral("Could not paste image: ");
    co_await addStoredOnWorker(std::move(encode), failurePrefix, noClipboardImageNotice);
}

QCoro::Task<void> ChatViewModel::addStoredOnWorker(std::function<std::optional<MessageAttachment>()> store,
                                                   QString failurePrefix, QString nothingNotice)
{
    const quint64 composer = m_composerResets;
    const QPointer<ChatViewModel> self(this);
    const StoreOutcome outcome = co_await QtConcurrent::run(&m_attachmentCopies, outcomeOf, std::move(store));
    // Nothing lands in the composer of a chat opened meanwhile; the stored copy stays, like a removed chip's.
    if (!self || m_composerResets != composer)
        co_return;
    if (const QString *error = std::get_if<QString>(&outcome)) {
        setComposerNotice(failurePrefix + *error);
        co_return;
    }
    const std::optional<MessageAttachment> &attachment = std::get<std::optional<MessageAttachment>>(outcome);
    if (!attachment) {
        setComposerNotice(nothingNotice);
        co_return;
    }
    setPendingAttachments(pendingAttachments() + QList<MessageAttachment>{*attachment});
    setComposerNotice(std::nullopt);
}

void ChatViewModel::removePendingAttachment(const QUuid &attachmentId)
{
    QList<MessageAttachment> kept = pendingAttachments();
    kept.removeIf([&](const MessageAttachment &a) { return a.id == attachmentId; });
    setPendingAttachments(kept);
}
