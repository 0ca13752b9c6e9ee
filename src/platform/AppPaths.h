#pragma once

#include <QString>

// Where Ovri keeps its files on this machine.
namespace AppPaths {

// The settings base folder ($XDG_CONFIG_HOME/Ovri), created with user-only permissions.
QString configFolder();

// The data folder ($XDG_DATA_HOME/Ovri), created with user-only permissions. On first use, a data folder of
// an earlier build ($XDG_DATA_HOME/TavoChat) is moved into its place when there is no "Ovri" yet.
QString dataFolder();

} // namespace AppPaths
