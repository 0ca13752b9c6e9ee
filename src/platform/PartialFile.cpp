#include "platform/PartialFile.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<PartialFile> PartialFile::create(const QString &path, QString &error)
{
    std::unique_ptr<PartialFile> partial(new PartialFile);
    partial->m_file.setFileName(path);
    // Readable by its owner only, as any temporary file; it keeps that when it is kept.
    if (!partial->m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = partial->m_file.errorString();
        partial->m_file.setFileName(QString()); // not ours to remove
        return nullptr;
    }
    if (::flock(partial->m_file.handle(), LOCK_EX | LOCK_NB) != 0) {
        error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return nullptr; // removes what it made
    }
    if (QCoreApplication *app = QCoreApplication::instance())
        partial->m_quitting = QObject::connect(app, &QCoreApplication::aboutToQuit, [file = partial.get()] { file->discard(); });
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
    release();
}

bool PartialFile::keepAs(const QString &destination, QString &error)
{
    const QString path = m_file.fileName();
    if (path.isEmpty()) {
        error = QString::fromLocal8Bit(std::strerror(ENOENT)); // removed at quit
        return false;
    }
    // Renamed while still held, as removed: nothing finds it unheld under its partial name.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(destination).constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    release();
    return true;
}

void PartialFile::release()
{
    QObject::disconnect(m_quitting);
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
