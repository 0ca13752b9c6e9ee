/*
 * Tries a rename first and copies only when the kernel answers EXDEV, meaning the two paths lie on
 * different file systems. copyItem walks the source recursively, recreating links and folders
 * itself and handing regular files to copyFile; the first failure ends the walk and its reason
 * travels up through `error`. The source is removed only after the whole copy has succeeded.
 */
#include "platform/FolderMove.h"

#include "core/WholeWrite.h"
#include "platform/FolderRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Keeps the target as raw bytes, so the new link gets exactly the same text. readlink cuts a long
// target without saying so, hence a result that fills the 4096 bytes counts as unreadable.
QByteArray linkTarget(const QString &path)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size())
        return {};
    target.truncate(length);
    return target;
}

// The file's bytes and permissions; done only when every byte the source had is on the disk at `to`.
bool copyFile(const QFileInfo &item, const QString &to, QString &error)
{
    QFile source(item.filePath());
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    QFile copy(to);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = copy.errorString();
        return false;
    }
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0) {
            error = source.errorString();
            return false;
        }
        if (read == 0)
            break;
        if (!WholeWrite::write(copy, QByteArrayView(block.constData(), read))) {
            error = copy.errorString();
            return false;
        }
        copied += read;
    }
    // The order matters: flush hands Qt's buffer to the kernel, and fsync can only write out what
    // the kernel has. If flush failed the file object knows why, otherwise the reason is in errno.
    if (!copy.flush() || ::fsync(copy.handle()) != 0) {
        error = copy.error() != QFileDevice::NoError ? copy.errorString() : systemReason(errno);
        return false;
    }
    // Compares with the size after reading: 10 bytes copied from a file that now has 12 is a
    // failure, so the source is kept.
    if (copied != source.size()) {
        error = QStringLiteral("%1 changed while it was copied").arg(item.filePath());
        return false;
    }
    if (!copy.setPermissions(item.permissions())) {
        error = copy.errorString();
        return false;
    }
    return true;
}

bool copyItem(const QFileInfo &item, const QString &to, QString &error)
{
    // Must come before isDir and isFile, which look through a link and would have its target
    // copied instead.
    if (item.isSymLink()) {
        const QByteArray target = linkTarget(item.filePath());
        if (target.isEmpty() || ::symlink(target.constData(), QFile::encodeName(to).constData()) != 0) {
            error = systemReason(errno);
            return false;
        }
        return true;
    }
    if (item.isDir()) {
        // Filled first, then given the folder's own permissions (which may forbid writing into it).
        if (!QDir().mkdir(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            error = QStringLiteral("the folder %1 couldn't be created").arg(to);
            return false;
        }
        // System also lists dangling links and special files. Left out, they would go unnoticed
        // and be lost when the source is removed.
        const QFileInfoList entries =
            QDir(item.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (!copyItem(entry, to + QLatin1Char('/') + entry.fileName(), error))
                return false;
        }
        if (!QFile::setPermissions(to, item.permissions())) {
            error = QStringLiteral("the permissions of %1 couldn't be set").arg(to);
            return false;
        }
        return true;
    }
    // Sockets, pipes and devices fail the whole move.
    if (!item.isFile()) {
        error = QStringLiteral("%1 is neither a file, a folder nor a link").arg(item.filePath());
        return false;
    }
    return copyFile(item, to, error);
}

} // namespace

bool FolderMove::move(const QString &from, const QString &to, QString *error)
{
    QString reason;
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(to);
    if (::rename(source.constData(), destination.constData()) == 0)
        return true;
    // Saved at once, before later calls can change errno.
    const int renameError = errno;
    const QFileInfo item(from);
    const QFileInfo copy(to);
    if (renameError != EXDEV) {
        reason = systemReason(renameError);
    } else if (copy.exists() || copy.isSymLink()) {
        // exists() is false for a dangling link, hence the isSymLink test. Stopping here also
        // keeps the cleanup below away from an item this move did not make.
        reason = systemReason(EEXIST);
    } else if (copyItem(item, to, reason)) {
        FolderRemoval::removeTree(from);
        return true;
    } else {
        FolderRemoval::removeTree(to);
    }
    if (error)
        *error = reason;
    return false;
}
