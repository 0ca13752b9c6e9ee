#include "support/SmallDisk.h"

#include <QTemporaryDir>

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

struct Namespaces {
    QStringList unshareOptions; // empty when none could be made
    QString whyNot;
};

// A user namespace works for any user where the system allows it; a plain mount namespace needs root.
const Namespaces &namespaces()
{
    static const Namespaces found = [] {
        QString errors;
        for (const QStringList &options : {QStringList{"--user", "--map-root-user", "--mount"}, QStringList{"--mount"}}) {
            QTemporaryDir mountPoint;
            QProcess probe;
            probe.start(QStringLiteral("unshare"), commandLine(options, mountPoint.path(), 16, "true", {}));
            if (!probe.waitForFinished(30000)) {
                errors += probe.errorString() + QLatin1Char(' ');
                continue;
            }
            if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return Namespaces{options, {}};
            errors += QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + QLatin1Char(' ');
        }
        return Namespaces{{}, QStringLiteral("no private mount namespace with a tmpfs can be made here (%1)")
                                  .arg(errors.trimmed())};
    }();
    return found;
}

} // namespace

std::optional<QString> SmallDisk::unavailableReason()
{
    if (namespaces().unshareOptions.isEmpty())
        return namespaces().whyNot;
    return std::nullopt;
}

void SmallDisk::start(QProcess &process, const QString &mountPoint, int kibibytes, const QString &program,
                      const QStringList &arguments)
{
    process.start(QStringLiteral("unshare"),
                  commandLine(namespaces().unshareOptions, mountPoint, kibibytes, program, arguments));
}
