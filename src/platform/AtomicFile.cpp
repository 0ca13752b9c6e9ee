/*
 * Replaces, copies and deletes files through an open descriptor of their folder; for these
 * operations an empty result means success and a text is the system's reason. The writing
 * functions fill a TemporaryFile in that folder and commit it, which checks, syncs and renames.
 * The first error stays in the TemporaryFile: later appends and the commit then do nothing, and
 * its destructor deletes the temporary entry. It only borrows the folder's descriptor, so the
 * OpenFolder is declared before it and closes after it.
 */
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int temporarySuffixLength = 6;
constexpr qsizetype copyPieceSize = 1024 * 1024;

QString systemReason(int error)
{
    return qt_error_string(error);
}

bool isTemporarySuffixCharacter(QChar c)
{
    return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

QByteArray randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(temporarySuffixLength, Qt::Uninitialized);
    // The array holds 62 characters plus a terminating zero; subtracting one keeps that zero out,
    // and since bounded() excludes its limit the index runs from 0 to 61.
    for (char &c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

// Makes the folder's entries (a rename, a deletion) durable.
std::optional<QString> syncFolder(int folder)
{
    if (::fsync(folder) != 0 && errno != EINVAL) // some file systems cannot sync a folder
        return systemReason(errno);
    return std::nullopt;
}

// An open folder, closed again when it goes.
class OpenFolder {
public:
    // The folder that holds `path`.
    explicit OpenFolder(const QString &path)
        : m_fd(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // errno is saved at once, before a later call can overwrite it; isMissing() tests the
        // saved number.
        if (m_fd < 0) {
            m_error = errno;
            m_failure = systemReason(m_error);
        }
    }
    ~OpenFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    int descriptor() const { return m_fd; }
    const std::optional<QString> &failure() const { return m_failure; }
    bool isMissing() const { return m_error == ENOENT; }

private:
    int m_fd;
    int m_error = 0;
    std::optional<QString> m_failure;
};

// The temporary file a write fills before it takes the destination's place. Removed again unless committed.
class TemporaryFile {
public:
    TemporaryFile(int folder, const QString &name, AtomicFile::Access access)
        : m_folder(folder), m_name(QFile::encodeName(name))
    {
        const mode_t mode = access == AtomicFile::Access::ownerOnly ? 0600 : 0666; // the umask applies to both
        // A taken name is worth another try with a fresh suffix; any other error ends the loop at
        // once. After 100 taken names EEXIST itself becomes the failure.
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temporaryName = m_name + '.' + randomSuffix();
            // Never through a link: O_EXCL refuses any entry that is there, a link included.
            m_fd = ::openat(m_folder, m_temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            m_failure = systemReason(errno);
        // Kept apart from m_fd, which commit sets to -1 before the rename: the destructor must
        // still know there is an entry to unlink if close or rename then fails.
        m_created = m_fd >= 0;
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_committed)
            ::unlinkat(m_folder, m_temporaryName.constData(), 0);
    }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    const std::optional<QString> &failure() const { return m_failure; }

    // Writes every byte or records why not.
    void append(const char *data, qsizetype size)
    {
        // write may take fewer bytes than asked, so data and size move on by what it took: of 10
        // bytes, a first call taking 6 leaves 4 for the next round. An interrupted call is
        // repeated, while a recorded failure ends the loop through its condition.
        while (!m_failure && size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(size));
            if (written < 0) {
                if (errno != EINTR)
                    m_failure = systemReason(errno);
                continue;
            }
            // Taking no bytes sets no errno and could repeat forever, so it is reported as a full
            // disk.
            if (written == 0) {
                m_failure = systemReason(ENOSPC);
                continue;
            }
            data += written;
            size -= written;
            m_size += written;
        }
    }

    // Puts the written bytes under the destination's name, synced to disk unless they are scratch. A link in
    // the destination's place is replaced, never followed.
    void commit(AtomicFile::Durability durability = AtomicFile::Durability::synced)
    {
        const bool synced = durability == AtomicFile::Durability::synced;
        if (m_failure)
            return;
        struct stat status {};
        if (::fstat(m_fd, &status) != 0)
            m_failure = systemReason(errno);
        else if (status.st_size != m_size)
            m_failure = QStringLiteral("The file holds %1 bytes where %2 were written").arg(status.st_size).arg(m_size);
        else if (synced && ::fsync(m_fd) != 0)
            m_failure = systemReason(errno);
        if (m_failure)
            return;
        // m_fd is cleared before closing so the destructor cannot close the same number again,
        // even when close reports an error.
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) {
            m_failure = systemReason(errno);
            return;
        }
        if (::renameat(m_folder, m_temporaryName.constData(), m_folder, m_name.constData()) != 0) {
            m_failure = systemReason(errno);
            return;
        }
        // The temporary name no longer exists after the rename, so the destructor has nothing to
        // unlink. A folder sync that fails afterwards is returned as a failure with the new
        // contents already in place.
        m_committed = true;
        if (synced)
            m_failure = syncFolder(m_folder);
    }

private:
    const int m_folder;
    const QByteArray m_name;
    QByteArray m_temporaryName;
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_created = false;
    bool m_committed = false;
    std::optional<QString> m_failure;
};

} // namespace

namespace AtomicFile {

std::optional<QString> write(const QString &path, const QByteArray &contents, Access access, Durability durability)
{
    const OpenFolder folder(path);
    if (folder.failure())
        return folder.failure();
    return writeIn(folder.descriptor(), QFileInfo(path).fileName(), contents, access, durability);
}

std::optional<QString> writeIn(int folder, const QString &name, const QByteArray &contents, Access access,
                               Durability durability)
{
    // No check is needed between the steps: if the file could not be opened, append and commit
    // return without touching the descriptor.
    TemporaryFile file(folder, name, access);
    file.append(contents.constData(), contents.size());
    file.commit(durability);
    return file.failure();
}

std::optional<QString> writeInPieces(const QString &path, const std::function<std::optional<QByteArray>()> &nextPiece,
                                     Access access)
{
    const OpenFolder folder(path);
    if (folder.failure())
        return folder.failure();
    TemporaryFile file(folder.descriptor(), QFileInfo(path).fileName(), access);
    // An empty piece adds nothing and the loop goes on; an absent one ends the contents and
    // commits. If a write fails, the loop stops without a commit and the temporary file is
    // dropped.
    while (!file.failure()) {
        const std::optional<QByteArray> piece = nextPiece();
        if (!piece) {
            file.commit();
            break;
        }
        file.append(piece->constData(), piece->size());
    }
    return file.failure();
}

std::optional<QString> copy(const QString &sourcePath, const QString &path, Access access)
{
    const OpenFolder folder(path);
    if (folder.failure())
        return folder.failure();
    const int source = ::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return systemReason(errno);
    // Holds a read error, which the TemporaryFile cannot know of. Leaving the loop without a
    // commit keeps the destination as it was.
    std::optional<QString> failure;
    {
        TemporaryFile file(folder.descriptor(), QFileInfo(path).fileName(), access);
        QByteArray piece(copyPieceSize, Qt::Uninitialized);
        while (!file.failure()) {
            const ssize_t read = ::read(source, piece.data(), size_t(piece.size()));
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0) {
                failure = systemReason(errno);
                break;
            }
            if (read == 0) {
                file.commit();
                break;
            }
            file.append(piece.constData(), read);
        }
        if (!failure)
            failure = file.failure();
    }
    ::close(source);
    return failure;
}

std::optional<QString> remove(const QString &path)
{
    const OpenFolder folder(path);
    if (folder.failure())
        return folder.isMissing() ? std::nullopt : folder.failure(); // no folder, no file
    if (::unlinkat(folder.descriptor(), QFile::encodeName(QFileInfo(path).fileName()).constData(), 0) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(systemReason(errno));
    return syncFolder(folder.descriptor());
}

std::optional<QString> createFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
        // EEXIST also covers a file of that name, so success needs a folder, or a link to one; its
        // mode is left as it is.
        if (errno == EEXIST && QFileInfo(path).isDir())
            return std::nullopt;
        return systemReason(errno);
    }
    const OpenFolder parent(path); // the folder holding the new one
    if (parent.failure())
        return parent.failure();
    return syncFolder(parent.descriptor());
}

std::optional<QString> syncFileSystem(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const int result = ::syncfs(fd);
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    return result == 0 ? std::nullopt : std::optional(systemReason(error));
}

std::optional<QString> whyFolderIsUnwritable(const QString &folder)
{
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return systemReason(errno);
    return std::nullopt;
}

std::optional<QString> leftoverTarget(const QString &fileName)
{
    // For "a.json.Ab12Cd", 13 characters long, dot is 13 - 6 - 1 = 6 and the result is "a.json". A
    // value below 1 means the name is too short or nothing stands before the suffix; testing that
    // first keeps at() in range.
    const qsizetype dot = fileName.size() - temporarySuffixLength - 1;
    if (dot < 1 || fileName.at(dot) != QLatin1Char('.'))
        return std::nullopt;
    const QStringView suffix = QStringView(fileName).mid(dot + 1);
    if (!std::all_of(suffix.begin(), suffix.end(), isTemporarySuffixCharacter))
        return std::nullopt;
    return fileName.left(dot);
}

} // namespace AtomicFile
