/*
 * Builds paths under the folder AppPaths gives, and makes sure a named subfolder exists before
 * returning it.
 */
#include "core/AppDataLocation.h"

#include "platform/AppPaths.h"

#include <QDir>

QString AppDataLocation::directory()
{
    return AppPaths::dataFolder();
}

QString AppDataLocation::subfolder(const QString &name)
{
    const QString folder = directory() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}
