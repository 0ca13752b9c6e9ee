/*
 * Defines fsync() in the program itself and forwards to the next definition unless a failure is
 * due for that file. FailingFsync's constructor and destructor set and clear the shared path and
 * counter it consults.
 */
#include "support/FailingFsync.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

namespace {
std::atomic<int> fsyncFailuresLeft{0};
QByteArray fsyncFailingFile; // changed only while no failure is to come

bool isFsyncFailingFile(int descriptor)
{
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    return length > 0 && QByteArrayView(target, length) == fsyncFailingFile;
}
} // namespace

extern "C" int fsync(int descriptor)
{
    static const auto systemFsync = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    for (int left = fsyncFailuresLeft.load(); left > 0 && isFsyncFailingFile(descriptor);) {
        // Threads may race for the last failure: the loser gets the new count in `left` and checks
        // again.
        if (fsyncFailuresLeft.compare_exchange_weak(left, left - 1)) {
            errno = EIO;
            return -1;
        }
    }
    return systemFsync(descriptor);
}

FailingFsync::FailingFsync(const QString &path, int count)
{
    // The /proc link shows the resolved path, so symlinks must be resolved here; the file must
    // already exist, or nothing matches.
    fsyncFailingFile = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    fsyncFailuresLeft = count;
}

FailingFsync::~FailingFsync()
{
    fsyncFailuresLeft = 0;
}

int FailingFsync::left() const
{
    return fsyncFailuresLeft;
}
