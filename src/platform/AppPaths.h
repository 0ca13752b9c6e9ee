#pragma once

#include <QString>
#include <QStringList>

// Where Ovri keeps its files on this machine.
namespace AppPaths {

// The settings base folder ($XDG_CONFIG_HOME/Ovri), created with user-only permissions.
QString configFolder();

// The data folder ($XDG_DATA_HOME/Ovri), created with user-only permissions. On first use, a data folder of
// an earlier build ($XDG_DATA_HOME/TavoChat) is moved into its place when there is no "Ovri" yet.
QString dataFolder();

// The names earlier builds went by, in the order the settings migration searches their settings folders.
const QStringList &olderNames();

// The settings folder an earlier build kept under `name` ($XDG_CONFIG_HOME/<name>); never created.
QString olderConfigFolder(const QString &name);

// Every folder the application reads its own settings, data or keys from: the current ones and those of the
// older names, where they exist.
QStringList ownFolders();

} // namespace AppPaths
