#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString ensurePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

QString AppPaths::configFolder()
{
    return ensurePrivateFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Ovri");
}

QString AppPaths::dataFolder()
{
    return ensurePrivateFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Ovri");
}
