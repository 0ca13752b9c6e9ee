#pragma once

#include "core/MessageAttachment.h"
#include "core/UserFacingError.h"

#include <QDateTime>
#include <QImage>
#include <QSet>
#include <QString>
#include <optional>

// Copies of attached files and images in the "Attachments" folder of the data folder. A copy is named by
// an upper-case UUID, a hyphen and a suffix, and is never changed after it is written.
//
// Stored names read from saved or imported chats are trusted only as one path component inside the
// folder; any other name counts as a missing file.
class AttachmentStore {
public:
    explicit AttachmentStore(QString dataFolder);
    // The store in the application's data folder.
    static AttachmentStore shared();

    // The folder, created (with missing parents) on each call; a failure shows in later file operations.
    QString directory() const;

    // Copies the file in and records it with `kind`; throws a UserFacingError with the file system's
    // words when the copy fails.
    MessageAttachment importFile(const QString &sourcePath, AttachmentKind kind) const;

    // The clipboard's image; a null image when it holds none. Main thread only, like the clipboard.
    static QImage clipboardImage();
    // Stores a pasted image as PNG, named "Pasted image.png" for the user; nothing when the image is null
    // or cannot be encoded; throws a UserFacingError when writing fails.
    std::optional<MessageAttachment> importImage(const QImage &image) const;

    // Where the attachment's copy lives; nothing when its stored name is not a single path component.
    std::optional<QString> storedFilePath(const MessageAttachment &attachment) const;

    // Deletes the stored copies of the attachments; a name that is not a single component is left alone.
    void removeCopies(const QList<MessageAttachment> &attachments) const;
    // Deletes every copy in the folder whose stored name `named` does not hold and that was last changed
    // before `before`: a copy made since may still be on its way into a message or the composer.
    void removeCopiesNotNamed(const QSet<QString> &named, const QDateTime &before) const;

    // The stored image; a null image for a `file` attachment or a copy that is missing or not an image.
    QImage loadImage(const MessageAttachment &attachment) const;

    // `image` when the file's content is an image by its MIME type, `file` otherwise.
    static AttachmentKind kindOfFile(const QString &path);

private:
    QString m_dataFolder;
};
