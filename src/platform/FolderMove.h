#pragma once

#include <QString>

// Moving a whole folder to another place.
namespace FolderMove {

// Moves `from` to `to`, which must not exist. A rename when both are on one file system; otherwise a copy
// (files with their permissions, folders, links as links, never followed) and the removal of `from`. When
// the copy fails, what it made is removed and `from` stays. False when the folder could not be moved.
bool move(const QString &from, const QString &to);

} // namespace FolderMove
