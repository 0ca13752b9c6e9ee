/*
 * Copies files and pasted images into the attachments folder and finds, loads and deletes those
 * copies again. Both imports first write the data under a fresh unique name and only then return a
 * record holding that name. Later calls turn the record back into a path through storedFilePath,
 * which rejects names that are not a single component. The object itself holds just the data
 * folder path, so stores made for the same folder work on the same copies.
 */
#include "app/AttachmentStore.h"

#include "core/JsonFields.h"
#include "core/AppDataLocation.h"
#include "providers/FileNames.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMimeDatabase>

namespace {
// The UUID keeps two imports of the same file apart: "report.pdf" is stored as a new UUID followed
// by "-report.pdf" each time.
QString freshStoredName(const QString &suffix)
{
    return JsonFields::uuidText(QUuid::createUuid()) + QLatin1Char('-') + suffix;
}
} // namespace

AttachmentStore::AttachmentStore(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

AttachmentStore AttachmentStore::shared()
{
    return AttachmentStore(AppDataLocation::directory());
}

QString AttachmentStore::directory() const
{
    const QString folder = m_dataFolder + QLatin1Char('/') + AppDataLocation::attachmentsFolderName;
    QDir().mkpath(folder);
    return folder;
}

MessageAttachment AttachmentStore::importFile(const QString &sourcePath, AttachmentKind kind) const
{
    const QString fileName = QFileInfo(sourcePath).fileName();
    // A backslash is an ordinary character in a file name here, but a stored name holding one would count
    // as leaving the folder and the copy would never be found again.
    const QString storedName = freshStoredName(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('_')));
    const QString destination = directory() + QLatin1Char('/') + storedName;

    if (const auto error = AtomicFile::copy(sourcePath, destination))
        throw UserFacingError(*error);
    // The record keeps the original file name for display, backslashes included, and its id is a
    // separate UUID from the one in the stored name.
    return MessageAttachment{QUuid::createUuid(), fileName, kind, storedName};
}

QImage AttachmentStore::clipboardImage()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may give no data object at all, so the pointer is tested before it is asked
    // for an image.
    if (!data || !data->hasImage())
        return QImage();
    return qvariant_cast<QImage>(data->imageData());
}

std::optional<MessageAttachment> AttachmentStore::importImage(const QImage &image) const
{
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    {
        // The inner scope destroys the buffer before the bytes are used, so nothing still refers
        // to the array when it is written out.
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return std::nullopt;
    }
    const QString storedName = freshStoredName(QStringLiteral("pasted-image.png"));
    if (const auto error = AtomicFile::write(directory() + QLatin1Char('/') + storedName, png))
        throw UserFacingError(*error);
    return MessageAttachment{QUuid::createUuid(), QStringLiteral("Pasted image.png"), AttachmentKind::image, storedName};
}

// Gives a path without checking that the copy exists, so callers must expect a missing file. For
// an accepted name it also creates the folder, through directory().
std::optional<QString> AttachmentStore::storedFilePath(const MessageAttachment &attachment) const
{
    if (!FileNames::isSingleComponent(attachment.storedFileName))
        return std::nullopt;
    return directory() + QLatin1Char('/') + attachment.storedFileName;
}

void AttachmentStore::removeCopies(const QList<MessageAttachment> &attachments) const
{
    for (const MessageAttachment &attachment : attachments) {
        // The result of the removal is ignored, so a copy that is already gone or cannot be
        // deleted does not stop the rest.
        if (const auto path = storedFilePath(attachment))
            QFile::remove(*path);
    }
}

void AttachmentStore::removeCopiesNotNamed(const QSet<QString> &named, const QDateTime &before) const
{
    // The path is built here rather than by directory(), so a clean-up does not create the folder;
    // a missing one simply lists no entries.
    const QString folder = m_dataFolder + QLatin1Char('/') + AppDataLocation::attachmentsFolderName;
    // QDir leaves out hidden and system entries unless asked for them. Subfolders are not listed
    // and so stay untouched.
    const QFileInfoList copies = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &copy : copies) {
        // Both conditions must hold, and the time test is strict: an unnamed copy last changed
        // exactly at the cutoff is kept.
        if (!named.contains(copy.fileName()) && copy.lastModified() < before)
            QFile::remove(copy.filePath());
    }
}

QImage AttachmentStore::loadImage(const MessageAttachment &attachment) const
{
    if (attachment.kind != AttachmentKind::image)
        return QImage();
    const auto path = storedFilePath(attachment);
    return path ? QImage(*path) : QImage();
}

AttachmentKind AttachmentStore::kindOfFile(const QString &path)
{
    // Matching by content ignores the extension, so a PNG renamed to "notes.txt" counts as an
    // image and plain text named "photo.png" as a file.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    return type.name().startsWith(QLatin1String("image/")) ? AttachmentKind::image : AttachmentKind::file;
}
