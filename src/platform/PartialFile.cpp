#include "platform/PartialFile.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<PartialFile> PartialFile::create(const QString &path, QString &error)
{
    std::unique_ptr<PartialFile> partial(new PartialFile);
    partial->m_file.setFileName(path);
    if (!partial->m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = partial->m_file.errorString();
        partial->m_file.setFileName(QString()); // not ours to remove
        return nullptr;
    }
    if (::flock(partial->m_file.handle(), LOCK_EX | LOCK_NB) != 0) {
        error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return nullptr; // removes what it made
    }
    return partial;
}

PartialFile::~PartialFile()
{
    discard();
}

void PartialFile::discard()
{
    const QString path = m_file.fileName();
    if (path.isEmpty())
        return;
    // Removed while still held, so nothing ever finds it unheld.
    QFile::remove(path);
    m_file.close();
    m_file.setFileName(QString());
}

void PartialFile::removeAbandoned(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat info {};
        if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(descriptor);
    }
}
