/*
 * Chooses the folder for temporary files: the one TMPDIR names when it is a writable folder, else
 * /tmp with a warning. path() checks afresh at each call, while settle() writes the fallback into
 * the environment, so that later readers of TMPDIR and child processes get it too.
 */
#include "platform/TempLocation.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString fallback = QStringLiteral("/tmp");

// Why `named` cannot hold temporary files; empty when it can.
QString unusable(const QString &named)
{
    const QByteArray native = QFile::encodeName(named);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return named + ": " + QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return named + ": not a folder";
    // Creating a file in a folder takes both write and search permission.
    if (::access(native.constData(), W_OK | X_OK) != 0)
        return named + ": " + QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

// Each unusable TMPDIR is told about once per process.
void tellOnce(const QString &why)
{
    static std::mutex mutex;
    static QSet<QString> told;
    std::lock_guard lock(mutex);
    // The key is the whole reason, so the same folder failing in another way is reported again.
    if (told.contains(why))
        return;
    told.insert(why);
    qWarning("Ovri: the temporary folder that TMPDIR names cannot be used (%s); temporary files go to %s instead.",
             qPrintable(why), qPrintable(fallback));
}

} // namespace

QString TempLocation::path()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    if (named.isEmpty())
        return fallback;
    if (const QString why = unusable(named); !why.isEmpty()) {
        tellOnce(why);
        return fallback;
    }
    return QDir(named).canonicalPath();
}

void TempLocation::settle()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    if (named.isEmpty() || unusable(named).isEmpty())
        return;
    // Must run before TMPDIR is overwritten, or it would find /tmp there and not the unusable
    // folder.
    path(); // says why
    qputenv("TMPDIR", QFile::encodeName(fallback));
}
