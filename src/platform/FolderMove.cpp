#include "platform/FolderMove.h"

#include "platform/FolderRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

QByteArray linkTarget(const QString &path)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size())
        return {};
    target.truncate(length);
    return target;
}

bool copyItem(const QFileInfo &item, const QString &to)
{
    if (item.isSymLink()) {
        const QByteArray target = linkTarget(item.filePath());
        return !target.isEmpty() && ::symlink(target.constData(), QFile::encodeName(to).constData()) == 0;
    }
    if (item.isDir()) {
        // Filled first, then given the folder's own permissions (which may forbid writing into it).
        if (!QDir().mkdir(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        const QFileInfoList entries =
            QDir(item.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (!copyItem(entry, to + QLatin1Char('/') + entry.fileName()))
                return false;
        }
        return QFile::setPermissions(to, item.permissions());
    }
    return item.isFile() && QFile::copy(item.filePath(), to) && QFile::setPermissions(to, item.permissions());
}

} // namespace

bool FolderMove::move(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(to);
    if (::rename(source.constData(), destination.constData()) == 0)
        return true;
    if (errno != EXDEV || QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return false;
    if (!copyItem(QFileInfo(from), to)) {
        FolderRemoval::removeTree(to);
        return false;
    }
    FolderRemoval::removeTree(from);
    return true;
}
