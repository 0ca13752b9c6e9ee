#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace {
const QString folderName = QStringLiteral("Ovri");
// The data folder's name in earlier builds.
const QString olderDataFolderName = QStringLiteral("TavoChat");

QString configBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString ensurePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

bool somethingExistsAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// An older data folder takes the new name when nothing has that name yet; when both exist, the older one is
// left alone. A failed move leaves both as they were.
void adoptOlderDataFolder(const QString &base)
{
    const QString folder = base + QLatin1Char('/') + folderName;
    const QString older = base + QLatin1Char('/') + olderDataFolderName;
    if (!somethingExistsAt(folder) && QFileInfo(older).isDir())
        QDir().rename(older, folder);
}
} // namespace

QString AppPaths::configFolder()
{
    return ensurePrivateFolder(configBase() + QLatin1Char('/') + folderName);
}

QString AppPaths::dataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    {
        // Once per process (once per data location, which changes only in tests).
        static std::mutex mutex;
        static QString preparedBase;
        std::lock_guard lock(mutex);
        if (base != preparedBase) {
            adoptOlderDataFolder(base);
            preparedBase = base;
        }
    }
    return ensurePrivateFolder(base + QLatin1Char('/') + folderName);
}

const QStringList &AppPaths::olderNames()
{
    static const QStringList names{QStringLiteral("Ovri-desktop"), olderDataFolderName};
    return names;
}

QString AppPaths::olderConfigFolder(const QString &name)
{
    return configBase() + QLatin1Char('/') + name;
}

QStringList AppPaths::ownFolders()
{
    QStringList folders{configFolder(), dataFolder()};
    for (const QString &name : olderNames())
        folders << olderConfigFolder(name);
    folders << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                   + olderDataFolderName;
    return folders;
}
