#pragma once

#include <QString>

// Moving a whole folder, or a file, to another place.
namespace FolderMove {

// Moves `from` to `to`, which must not exist. A rename when both are on one file system; otherwise a copy
// (files with their permissions and written through to the disk, folders, links as links, never followed)
// and then the removal of `from`. When the copy fails, what it made is removed and `from` stays whole.
// False when the item could not be moved, with the system's reason in `error` when one is given.
bool move(const QString &from, const QString &to, QString *error = nullptr);

} // namespace FolderMove
