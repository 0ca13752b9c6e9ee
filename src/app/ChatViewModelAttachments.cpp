#include "app/ChatViewModel.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>
#include <variant>

namespace {
// What a copy made on a worker gives back: the new attachment, or the file system's words for the failure.
using CopyOutcome = std::variant<MessageAttachment, QString>;

CopyOutcome copyIn(const AttachmentStore &store, const QString &filePath)
{
    try {
        return store.importFile(filePath, AttachmentStore::kindOfFile(filePath));
    } catch (const UserFacingError &error) {
        return error.text();
    }
}
} // namespace

void ChatViewModel::addAttachment(const QString &filePath)
{
    importAttachment(filePath); // runs to its end on its own
}

QCoro::Task<void> ChatViewModel::importAttachment(QString filePath)
{
    // A picked file may be large: the window must not freeze while it is copied.
    const quint64 composer = m_composerResets;
    const QPointer<ChatViewModel> self(this);
    const CopyOutcome outcome = co_await QtConcurrent::run(&m_attachmentCopies, copyIn, m_attachmentStore, filePath);
    if (!self || m_composerResets != composer)
        co_return;
    if (const QString *error = std::get_if<QString>(&outcome)) {
        setComposerNotice(QStringLiteral("Could not add attachment: ") + *error);
        co_return;
    }
    setPendingAttachments(pendingAttachments() + QList<MessageAttachment>{std::get<MessageAttachment>(outcome)});
    setComposerNotice(std::nullopt);
}

void ChatViewModel::pasteImageAttachment()
{
    try {
        const auto attachment = m_attachmentStore.importImageFromClipboard();
        if (!attachment) {
            setComposerNotice(QStringLiteral("No image found on the clipboard."));
            return;
        }
        setPendingAttachments(pendingAttachments() + QList<MessageAttachment>{*attachment});
        setComposerNotice(std::nullopt);
    } catch (const UserFacingError &error) {
        setComposerNotice(QStringLiteral("Could not paste image: ") + error.text());
    }
}

void ChatViewModel::removePendingAttachment(const QUuid &attachmentId)
{
    QList<MessageAttachment> kept = pendingAttachments();
    kept.removeIf([&](const MessageAttachment &a) { return a.id == attachmentId; });
    setPendingAttachments(kept);
}
