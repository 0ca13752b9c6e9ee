/*
 * Reads the first attachment out of a QVariant whenever a name is asked for or a save starts, and
 * saves the picture on a worker thread. saveAs() clears the old error, checks the attachment and
 * the destination, then hands writePng() its own copies of what it needs. The future watcher
 * brings the result back to finishSave(), which reports either saved() or an error. An empty
 * optional means success all along this path.
 */
#include "views/chat/reply/GeneratedImage.h"

#include "app/AttachmentStore.h"
#include "core/MessageAttachment.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QImage>
#include <QtConcurrentRun>

namespace {

// The transcript hands the attachments over as maps (ViewValues); a list of records is taken too.
std::optional<MessageAttachment> firstAttachment(const QVariant &attachments)
{
    if (attachments.metaType() == QMetaType::fromType<QList<MessageAttachment>>()) {
        const auto list = attachments.value<QList<MessageAttachment>>();
        return list.isEmpty() ? std::nullopt : std::optional(list.first());
    }
    const QVariantList maps = attachments.toList();
    if (maps.isEmpty())
        return std::nullopt;
    const QVariantMap first = maps.first().toMap();
    // A kind that is not recognised falls back to a plain file below, so storedFileName() answers
    // with an empty name instead of offering it as a picture.
    const auto kind = JsonFields::enumFromText(attachmentKindNames, first.value(QStringLiteral("kind")).toString());
    return MessageAttachment{QUuid::fromString(first.value(QStringLiteral("id")).toString()),
                             first.value(QStringLiteral("fileName")).toString(), kind.value_or(AttachmentKind::file),
                             first.value(QStringLiteral("storedFileName")).toString()};
}

// Nothing when the PNG is in place; otherwise the reason, for the user.
std::optional<QString> writePng(const AttachmentStore &store, const MessageAttachment &attachment,
                                const QString &destinationPath)
{
    const QImage image = store.loadImage(attachment);
    if (image.isNull())
        return QStringLiteral("The image could not be read.");
    // The PNG is completed in memory first, so a failed conversion leaves the destination
    // untouched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QStringLiteral("The image could not be converted to PNG.");
    return AtomicFile::write(destinationPath, png, AtomicFile::Access::usual);
}

} // namespace

void GeneratedImage::setAttachments(const QVariant &attachments)
{
    if (m_attachments == attachments)
        return;
    m_attachments = attachments;
    emit attachmentsChanged();
}

QString GeneratedImage::storedFileName() const
{
    const auto attachment = firstAttachment(m_attachments);
    return attachment && attachment->kind == AttachmentKind::image ? attachment->storedFileName : QString();
}

QString GeneratedImage::fileName() const
{
    const auto attachment = firstAttachment(m_attachments);
    return attachment ? attachment->fileName : QString();
}

void GeneratedImage::saveAs(const QUrl &destination)
{
    // The watcher follows one future at a time: a second save would take the place of the running
    // one, whose result would then go unreported.
    if (isSaving())
        return;
    setSaveError(QString());
    const auto attachment = firstAttachment(m_attachments);
    if (!attachment) {
        setSaveError(QStringLiteral("Could not save the image: it is no longer available."));
        return;
    }
    if (!destination.isLocalFile()) {
        setSaveError(QStringLiteral("Could not save the image: only a file on this computer can be chosen."));
        return;
    }
    // Connected before setFuture(), so that even a very quick save is reported. The connection is
    // made again at each save, and being unique it keeps finishSave() from running twice for one
    // result.
    connect(&m_saving, &QFutureWatcherBase::finished, this, &GeneratedImage::finishSave, Qt::UniqueConnection);
    m_saving.setFuture(QtConcurrent::run(writePng, AttachmentStore::shared(), *attachment, destination.toLocalFile()));
    emit isSavingChanged();
}

void GeneratedImage::finishSave()
{
    // The future has finished by the time this slot runs, so result() returns without blocking the
    // interface.
    const std::optional<QString> failure = m_saving.result();
    // The watcher no longer counts as running here, so a binding reads isSaving as false before
    // saved() or the error arrives.
    emit isSavingChanged();
    if (failure)
        setSaveError(QStringLiteral("Could not save the image: ") + *failure);
    else
        emit saved();
}

void GeneratedImage::setSaveError(const QString &error)
{
    if (m_saveError == error)
        return;
    m_saveError = error;
    emit saveErrorChanged();
}
