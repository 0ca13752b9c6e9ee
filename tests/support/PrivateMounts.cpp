#include "support/PrivateMounts.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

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
            probe.start(QStringLiteral("unshare"),
                        options + QStringList{"mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", mountPoint.path()});
            if (!probe.waitForFinished(30000)) {
                errors += probe.errorString() + QLatin1Char(' ');
                continue;
            }
            if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return Namespaces{options, {}};
            errors += QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() + QLatin1Char(' ');
        }
        return Namespaces{{}, QStringLiteral("no private mount namespace can be made here (%1)").arg(errors.trimmed())};
    }();
    return found;
}

// Binds the folder on itself read-only, then becomes the program: sh -c SCRIPT sh FOLDER PROGRAM ARGS...
const QString bindReadOnlyThenRun =
    QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"");

} // namespace

std::optional<QString> PrivateMounts::unavailableReason()
{
    if (namespaces().unshareOptions.isEmpty())
        return namespaces().whyNot;
    return std::nullopt;
}

QStringList PrivateMounts::unshareOptions()
{
    return namespaces().unshareOptions;
}

QStringList PrivateMounts::withReadOnlyFolder(const QString &folder)
{
    return QStringList{QStringLiteral("unshare")} + unshareOptions()
           + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), bindReadOnlyThenRun, QStringLiteral("sh"), folder};
}
