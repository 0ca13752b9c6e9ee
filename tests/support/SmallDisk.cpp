#include "support/SmallDisk.h"

#include "support/PrivateMounts.h"

namespace {

// Mounts the tmpfs, then becomes the program: sh -c SCRIPT sh SIZE MOUNT PROGRAM ARGS...
const QString mountThenRun = QStringLiteral("mount -t tmpfs -o size=\"$1\"k tmpfs \"$2\" && shift 2 && exec \"$@\"");

QStringList commandLine(const QStringList &unshareOptions, const QString &mountPoint, int kibibytes,
                        const QString &program, const QStringList &arguments)
{
    return unshareOptions
           + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), mountThenRun, QStringLiteral("sh"),
                         QString::number(kibibytes), mountPoint, program}
           + arguments;
}

} // namespace

std::optional<QString> SmallDisk::unavailableReason()
{
    return PrivateMounts::unavailableReason();
}

void SmallDisk::start(QProcess &process, const QString &mountPoint, int kibibytes, const QString &program,
                      const QStringList &arguments)
{
    process.start(QStringLiteral("unshare"),
                  commandLine(PrivateMounts::unshareOptions(), mountPoint, kibibytes, program, arguments));
}
