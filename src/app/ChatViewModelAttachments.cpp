#include "app/ChatViewModel.h"

void ChatViewModel::addAttachment(const QString &filePath)
{
    try {
        const MessageAttachment attachment = m_attachmentStore.importFile(filePath, AttachmentStore::kindOfFile(filePath));
        setPendingAttachments(pendingAttachments() + QList<MessageAttachment>{attachment});
        setComposerNotice(std::nullopt);
    } catch (const UserFacingError &error) {
        setComposerNotice(QStringLiteral("Could not add attachment: ") + error.text());
    }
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
