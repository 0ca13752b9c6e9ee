#include "platform/FolderLock.h"

#include "platform/Descriptor.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString lockFileName = QStringLiteral("instance.lock");
constexpr qsizetype longestAddress = 4096;
// Not inherited by the programs the application starts: a lock they kept would outlive it.
constexpr int openFlags = O_CLOEXEC | O_NOFOLLOW;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The user owning the file at `path`; nothing when the file is not there.
std::optional<uid_t> ownerOf(const QByteArray &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return std::nullopt;
    return info.st_uid;
}

// The user's name, or their number when the system has no name for it.
QString userName(uid_t user)
{
    if (const passwd *entry = ::getpwuid(user))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("user %1").arg(user);
}

// Why the lock file at `path` cannot be opened (`error`), and what the user can do about it.
QString whyNotOpened(const QString &path, int error)
{
    QString why = QStringLiteral("cannot open %1: %2").arg(path, systemError(error));
    if (error != EACCES && error != EPERM)
        return why;
    const std::optional<uid_t> owner = ownerOf(QFile::encodeName(path));
    if (!owner)
        return why;
    if (*owner == ::getuid())
        return why + QStringLiteral("; remove that file and start Ovri again");
    return why
           + QStringLiteral("; it belongs to %1: once no copy of Ovri runs as %1, remove that file and start Ovri again")
                 .arg(userName(*owner));
}

bool isAboutAccess(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}
} // namespace

FolderLock::FolderLock(QString folder)
    : m_folder(std::move(folder))
    , m_path(m_folder + QLatin1Char('/') + lockFileName)
{
}

FolderLock::~FolderLock()
{
    unlock();
}

int FolderLock::openLockTarget(QString &error)
{
    const QByteArray path = QFile::encodeName(m_path);
    m_writable = true;
    int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | openFlags, 0600);
    if (descriptor >= 0 || !isAboutAccess(errno)) {
        if (descriptor < 0)
            error = whyNotOpened(m_path, errno);
        return descriptor;
    }
    // A lock needs no write access: a lock file this user may only read serves as it is.
    m_writable = false;
    descriptor = ::open(path.constData(), O_RDONLY | openFlags);
    if (descriptor >= 0)
        return descriptor;
    if (errno != ENOENT) {
        error = whyNotOpened(m_path, errno);
        return -1;
    }
    // A folder where no lock file can be made, by any launch of this user: the folder itself is the mark.
    descriptor = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        error = QStringLiteral("cannot create %1 nor open its folder: %2").arg(m_path, systemError(errno));
    return descriptor;
}

FolderLock::Outcome FolderLock::tryLock(QString &error)
{
    if (m_held)
        return Outcome::Held;
    if (m_descriptor < 0) {
        m_descriptor = openLockTarget(error);
        if (m_descriptor < 0)
            return Outcome::Failed;
    }
    if (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Outcome::HeldElsewhere;
        error = QStringLiteral("cannot lock %1: %2").arg(m_path, systemError(errno));
        return Outcome::Failed;
    }
    m_held = true;
    // Whatever an earlier holder wrote names nobody now.
    if (m_writable && ::ftruncate(m_descriptor, 0) != 0) {
        error = QStringLiteral("cannot write %1: %2").arg(m_path, systemError(errno));
        unlock();
        return Outcome::Failed;
    }
    return Outcome::Held;
}

void FolderLock::unlock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // closing the only descriptor lets go of the lock
    m_descriptor = -1;
    m_held = false;
}

QString FolderLock::holderAddress() const
{
    if (m_held)
        return {};
    // Opened afresh: the lock may be held through the folder, and another descriptor of the file never
    // touches a lock of this process.
    const Descriptor file(::open(QFile::encodeName(m_path).constData(), O_RDONLY | openFlags));
    if (!file.isOpen())
        return {};
    QByteArray text(longestAddress + 1, '\0');
    const ssize_t read = ::pread(file.get(), text.data(), text.size(), 0);
    if (read <= 0)
        return {};
    text.truncate(read);
    // Only a whole line counts: the holder may be writing it right now.
    if (!text.endsWith('\n') || text.count('\n') != 1)
        return {};
    text.chop(1);
    return QFile::decodeName(text);
}

bool FolderLock::publishAddress(const QString &address)
{
    if (!m_held)
        return false;
    if (!m_writable)
        return true; // nowhere to write it: later launches find it in another folder's lock, or wait
    const QByteArray line = QFile::encodeName(address) + '\n';
    if (line.size() > longestAddress || ::ftruncate(m_descriptor, 0) != 0)
        return false;
    return ::pwrite(m_descriptor, line.constData(), size_t(line.size()), 0) == ssize_t(line.size());
}
