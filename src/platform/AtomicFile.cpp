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
    for (char &c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

// Makes the entries of the folder holding `path` (a rename, a deletion) durable.
std::optional<QString> syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync a folder
    const int error = errno;
    ::close(fd);
    if (!synced)
        return systemReason(error);
    return std::nullopt;
}

// The temporary file a write fills before it takes the destination's place. Removed again unless committed.
class TemporaryFile {
public:
    TemporaryFile(const QString &destination, AtomicFile::Access access)
        : m_destination(QFile::encodeName(destination))
    {
        const mode_t mode = access == AtomicFile::Access::ownerOnly ? 0600 : 0666; // the umask applies to both
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_path = m_destination + '.' + randomSuffix();
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            m_failure = systemReason(errno);
        m_created = m_fd >= 0;
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_committed)
            ::unlink(m_path.constData());
    }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    const std::optional<QString> &failure() const { return m_failure; }

    // Writes every byte or records why not.
    void append(const char *data, qsizetype size)
    {
        while (!m_failure && size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(size));
            if (written < 0) {
                if (errno != EINTR)
                    m_failure = systemReason(errno);
                continue;
            }
            if (written == 0) {
                m_failure = systemReason(ENOSPC);
                continue;
            }
            data += written;
            size -= written;
            m_size += written;
        }
    }

    // Makes the written bytes durable under the destination's name.
    void commit()
    {
        if (m_failure)
            return;
        struct stat status {};
        if (::fstat(m_fd, &status) != 0)
            m_failure = systemReason(errno);
        else if (status.st_size != m_size)
            m_failure = QStringLiteral("The file holds %1 bytes where %2 were written").arg(status.st_size).arg(m_size);
        else if (::fsync(m_fd) != 0)
            m_failure = systemReason(errno);
        if (m_failure)
            return;
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) {
            m_failure = systemReason(errno);
            return;
        }
        if (::rename(m_path.constData(), m_destination.constData()) != 0) {
            m_failure = systemReason(errno);
            return;
        }
        m_committed = true;
        m_failure = syncFolderOf(QFile::decodeName(m_destination));
    }

private:
    const QByteArray m_destination;
    QByteArray m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_created = false;
    bool m_committed = false;
    std::optional<QString> m_failure;
};

} // namespace

namespace AtomicFile {

std::optional<QString> write(const QString &path, const QByteArray &contents, Access access)
{
    TemporaryFile file(path, access);
    file.append(contents.constData(), contents.size());
    file.commit();
    return file.failure();
}

std::optional<QString> copy(const QString &sourcePath, const QString &path, Access access)
{
    const int source = ::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return systemReason(errno);
    std::optional<QString> failure;
    {
        TemporaryFile file(path, access);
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
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return systemReason(errno);
    }
    return syncFolderOf(path);
}

std::optional<QString> whyFolderIsUnwritable(const QString &folder)
{
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return systemReason(errno);
    return std::nullopt;
}

std::optional<QString> leftoverTarget(const QString &fileName)
{
    const qsizetype dot = fileName.size() - temporarySuffixLength - 1;
    if (dot < 1 || fileName.at(dot) != QLatin1Char('.'))
        return std::nullopt;
    const QStringView suffix = QStringView(fileName).mid(dot + 1);
    if (!std::all_of(suffix.begin(), suffix.end(), isTemporarySuffixCharacter))
        return std::nullopt;
    return fileName.left(dot);
}

} // namespace AtomicFile
