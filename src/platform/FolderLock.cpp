#include "platform/FolderLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QString lockFileName = QStringLiteral("instance.lock");
constexpr qsizetype longestAddress = 4096;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

FolderLock::FolderLock(QString folder)
    : m_path(folder + QLatin1Char('/') + lockFileName)
{
}

FolderLock::~FolderLock()
{
    unlock();
}

FolderLock::Outcome FolderLock::tryLock(QString &error)
{
    if (m_held)
        return Outcome::Held;
    if (m_descriptor < 0) {
        // Not inherited by the programs the application starts: a lock they kept would outlive it.
        m_descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_descriptor < 0) {
            error = QStringLiteral("cannot open %1: %2").arg(m_path, systemError(errno));
            return Outcome::Failed;
        }
    }
    if (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Outcome::HeldElsewhere;
        error = QStringLiteral("cannot lock %1: %2").arg(m_path, systemError(errno));
        return Outcome::Failed;
    }
    m_held = true;
    // Whatever an earlier holder wrote names nobody now.
    if (::ftruncate(m_descriptor, 0) != 0) {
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
    if (m_descriptor < 0 || m_held)
        return {};
    QByteArray text(longestAddress + 1, '\0');
    const ssize_t read = ::pread(m_descriptor, text.data(), text.size(), 0);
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
    const QByteArray line = QFile::encodeName(address) + '\n';
    if (line.size() > longestAddress || ::ftruncate(m_descriptor, 0) != 0)
        return false;
    return ::pwrite(m_descriptor, line.constData(), size_t(line.size()), 0) == ssize_t(line.size());
}
