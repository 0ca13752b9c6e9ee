#include "platform/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried in one Trash before the item is refused: "name", "name_2" … .
constexpr int maxNameAttempts = 1000;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where a Trash's folder may be a link. The user's own Trash lies in their home, where only they make links
// (a Trash kept elsewhere on the disk, a data folder a dotfile manager links); a Trash on a disk others share
// could be a link another user planted, to catch what is trashed.
enum class Links { Followed, Refused };

// Makes `path` a folder only this user may enter, when it is missing. One that is there must be a folder of
// this user's; a link to one only where links are followed. False with the reason otherwise.
bool ensureOwnFolder(const QString &path, Links links, QString &reason)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        reason = "the folder " + path + " couldn't be created: " + systemReason(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        reason = "the folder " + path + " couldn't be read: " + systemReason(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        if (links == Links::Refused) {
            reason = "the folder " + path + " is a link, which a Trash on a disk other users share may not be";
            return false;
        }
        if (::stat(native.constData(), &info) != 0) {
            reason = "the folder " + path + " is a link that leads nowhere: " + systemReason(errno);
            return false;
        }
    }
    if (!S_ISDIR(info.st_mode)) {
        reason = path + " is not a folder";
        return false;
    }
    if (info.st_uid != ::getuid()) {
        reason = "the folder " + path + " belongs to another user";
        return false;
    }
    return true;
}

struct TrashFolder {
    QString path;      // holds "files" and "info"
    QString topFolder; // the top of the mount, which the recorded places are relative to; empty: they are absolute
    Links links;       // whether "files" and "info" may be links
};

// The Trash for the items of `folder`: the one in the user's data folder when both lie in one mount (an item
// can only be renamed within its mount; where that Trash is a link, the mount it leads to), else one at the
// top of the folder's mount.
std::optional<TrashFolder> trashFor(const QString &folder, QString &reason)
{
    // Where the data folder is missing it is made, so that the Trash never lands in the current folder.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!QDir().mkpath(dataHome)) {
        reason = "the folder " + dataHome + " couldn't be created";
        return std::nullopt;
    }
    const QStorageInfo mount(folder);
    const QString home = dataHome + QStringLiteral("/Trash");
    if (mount == QStorageInfo(QFileInfo::exists(home) ? home : dataHome)) {
        if (!ensureOwnFolder(home, Links::Followed, reason))
            return std::nullopt;
        return TrashFolder{home, {}, Links::Followed};
    }
    const QDir top(mount.rootPath());
    const QString uid = QString::number(::getuid());
    // A ".Trash" an administrator set up for everyone (sticky, and not a link) holds a folder for each user.
    const QString shared = top.filePath(QStringLiteral(".Trash"));
    struct stat info {};
    if (::lstat(QFile::encodeName(shared).constData(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
        const QString own = shared + QLatin1Char('/') + uid;
        if (ensureOwnFolder(own, Links::Refused, reason))
            return TrashFolder{own, top.path(), Links::Refused};
    }
    const QString own = top.filePath(QStringLiteral(".Trash-") + uid);
    if (ensureOwnFolder(own, Links::Refused, reason))
        return TrashFolder{own, top.path(), Links::Refused};
    return std::nullopt;
}

// The note of a trashed item: where it was and when it was trashed (local time, as the specification asks).
QByteArray noteFor(const QString &place)
{
    return QByteArrayLiteral("[Trash Info]\nPath=") + QFile::encodeName(place).toPercentEncoding("/") +
           QByteArrayLiteral("\nDeletionDate=") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

// Writes the note under a name no other note has, which claims that name also against another program
// trashing at the same moment. False when the name is taken; an error other than that goes to `reason`.
bool claimName(const QString &notePath, const QByteArray &note, QString &reason)
{
    const int descriptor = ::open(QFile::encodeName(notePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        if (errno != EEXIST)
            reason = systemReason(errno);
        return false;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) || file.write(note) != note.size() ||
        !file.flush()) {
        reason = file.errorString();
        file.close();
        ::unlink(QFile::encodeName(notePath).constData());
        return false;
    }
    return true;
}

// Renames `from` to `to` unless something is there (errno EEXIST). File systems that cannot rename that way
// get a look first and a plain rename.
bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    struct stat info {};
    if (::lstat(to.constData(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

QString refusal(const QString &reason)
{
    return "the Trash refused it: " + reason;
}

} // namespace

std::optional<QString> Trash::moveToTrash(const QString &path, QString &placeInTrash)
{
    const QFileInfo item(path);
    QString reason;
    const std::optional<TrashFolder> trash = trashFor(item.absolutePath(), reason);
    if (!trash || !ensureOwnFolder(trash->path + QStringLiteral("/files"), trash->links, reason) ||
        !ensureOwnFolder(trash->path + QStringLiteral("/info"), trash->links, reason))
        return reason;

    const QByteArray note = noteFor(trash->topFolder.isEmpty() ? path : QDir(trash->topFolder).relativeFilePath(path));
    const QByteArray source = QFile::encodeName(path);
    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt) {
        const QString name = attempt == 1 ? item.fileName() : item.fileName() + QLatin1Char('_') + QString::number(attempt);
        const QString notePath = trash->path + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        if (!claimName(notePath, note, reason)) {
            if (!reason.isEmpty())
                return refusal(reason);
            continue;
        }
        // The item itself, never what a link leads to; an item of the same name left without its note stays.
        const QString target = trash->path + QStringLiteral("/files/") + name;
        if (renameWithoutReplacing(source, QFile::encodeName(target))) {
            placeInTrash = target;
            return std::nullopt;
        }
        const int error = errno;
        ::unlink(QFile::encodeName(notePath).constData());
        if (error != EEXIST)
            return refusal(systemReason(error));
    }
    return refusal(QStringLiteral("too many items of that name are in it"));
}
