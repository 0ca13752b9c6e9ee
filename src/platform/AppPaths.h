#pragma once

#include <QString>

// Where Ovri keeps its files on this machine.
namespace AppPaths {

// The settings base folder ($XDG_CONFIG_HOME/Ovri), created with user-only permissions.
QString configFolder();

// The data folder ($XDG_DATA_HOME/Ovri), created with user-only permissions.
QString dataFolder();

} // namespace AppPaths
