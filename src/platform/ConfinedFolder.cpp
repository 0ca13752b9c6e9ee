/*
 * Writes, reads and looks up files by a relative path below a folder, holding an open descriptor
 * for each step down. The public functions split the path at "/", refuse it unless each piece is a
 * plain name, and let openParent reach the folder of the last piece, which they then handle
 * relative to that descriptor. The check has to come first, because the walk itself would accept
 * "..".
 */
#include "platform/ConfinedFolder.h"

#include "platform/AtomicFile.h"
#include "platform/Descriptor.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <utility>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError()
{
    // Reads errno, so it has to run before another system call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool isPlainName(const QString &name)
{
    // A zero character would end the C string early, so the system would act on a shorter name. No
    // "/" is looked for because the callers have split there.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains(QChar(0));
}

int openFolderIn(int parent, const QByteArray &name)
{
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Opens (creating it with `mode` when missing) the folder `name` inside the open folder `parent`, never
// through a link.
int openSubfolder(int parent, const QByteArray &name, mode_t mode)
{
    // EEXIST may stand for a file or a link; the opening below refuses both. An existing folder
    // keeps its own mode.
    if (::mkdirat(parent, name.constData(), mode) != 0 && errno != EEXIST)
        return -1;
    return openFolderIn(parent, name);
}

bool isPlainPath(const QStringList &pieces)
{
    // A leading, doubled or trailing slash leaves an empty piece and is refused; so is the empty
    // path, which splits into one empty piece.
    return std::all_of(pieces.cbegin(), pieces.cend(), isPlainName);
}

// Opens the folder that holds the last piece of `pieces` below `folder`, walking down without following
// links; each missing folder is created with `mode`, or, without one, ends the walk.
Descriptor openParent(const QString &folder, const QStringList &pieces, std::optional<mode_t> mode)
{
    Descriptor current(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // For "a/b/c.txt" the loop opens a, then b, and leaves c.txt to the caller; a single piece
    // gives `folder` itself.
    for (qsizetype i = 0; current.isOpen() && i + 1 < pieces.size(); ++i) {
        const QByteArray name = QFile::encodeName(pieces[i]);
        current.reset(mode ? openSubfolder(current.get(), name, *mode) : openFolderIn(current.get(), name));
    }
    return current;
}

} // namespace

bool ConfinedFolder::writeFile(const QString &folder, const QString &relativePath, const QByteArray &content,
                               QString &error, Use use)
{
    const QStringList pieces = relativePath.split(u'/');
    if (!isPlainPath(pieces)) {
        error = "“" + relativePath + "” is not a path inside the workspace.";
        return false;
    }
    // Counted in encoded bytes, not characters, and before any folder is created. PATH_MAX
    // includes the terminating zero, hence >=.
    if (QFile::encodeName(folder + u'/' + relativePath).size() >= PATH_MAX) {
        error = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
        return false;
    }
    const Descriptor current = openParent(folder, pieces, use == Use::scratch ? 0700 : 0777);
    if (!current.isOpen()) {
        error = systemError();
        return false;
    }
    if (auto failure = AtomicFile::writeIn(current.get(), pieces.last(), content, AtomicFile::Access::usual,
                                           use == Use::scratch ? AtomicFile::Durability::scratch
                                                               : AtomicFile::Durability::synced)) {
        error = std::move(*failure);
        return false;
    }
    return true;
}

bool ConfinedFolder::readFile(const QString &folder, const QString &relativePath, qint64 maxBytes, QByteArray &content,
                              QString &error)
{
    const QStringList pieces = relativePath.split(u'/');
    if (!isPlainPath(pieces)) {
        error = "“" + relativePath + "” is not a path inside the folder.";
        return false;
    }
    const Descriptor parent = openParent(folder, pieces, std::nullopt);
    const Descriptor file(parent.isOpen() ? ::openat(parent.get(), QFile::encodeName(pieces.last()).constData(),
                                                     O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                                          : -1);
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0) {
        error = systemError();
        return false;
    }
    // Type and size come from the open descriptor, so they describe the very file read below,
    // whatever has its name by now. A size equal to maxBytes is accepted.
    if (!S_ISREG(info.st_mode) || info.st_size > maxBytes) {
        error = S_ISREG(info.st_mode) ? QStringLiteral("The file is too large.") : QStringLiteral("Not a file.");
        return false;
    }
    content.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    // Reads up to the size seen above: bytes added later are left out, and an early end is an
    // error. On failure `content` may already be resized and partly filled.
    while (done < content.size()) {
        const ssize_t got = ::read(file.get(), content.data() + done, size_t(content.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? systemError() : QStringLiteral("The file changed while it was read.");
            return false;
        }
        done += got;
    }
    return true;
}

bool ConfinedFolder::exists(const QString &folder, const QString &relativePath)
{
    const QStringList pieces = relativePath.split(u'/');
    if (!isPlainPath(pieces))
        return false;
    const Descriptor parent = openParent(folder, pieces, std::nullopt);
    struct stat info {};
    // A link counts by itself, even when its target is missing. False also covers a folder on the
    // way that could not be opened.
    return parent.isOpen() &&
           ::fstatat(parent.get(), QFile::encodeName(pieces.last()).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}
