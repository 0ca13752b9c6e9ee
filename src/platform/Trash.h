#pragma once

#include <QString>
#include <optional>

// The user's Trash as the freedesktop.org Trash specification lays it out, which file managers and other
// readers of the Trash understand. An item goes to the Trash of the mount its own folder lies in: the Trash
// in the user's data folder when that is the same mount, else the Trash at the top of that mount. The user's
// own Trash is used as they keep it, a link to a folder of theirs included (the mount it leads to is its
// mount); a Trash on a disk other users share is never a link, nor anyone else's. A link is trashed as the
// link itself: where it leads (another disk, or nowhere) plays no part, and nothing is made there.
namespace Trash {

// Moves the item at `path` (absolute, its folders already resolved) into the Trash, with the note that
// records where it came from; on success `placeInTrash` is where it now lies. On failure, why, as a phrase
// that follows "Couldn't trash it: ".
std::optional<QString> moveToTrash(const QString &path, QString &placeInTrash);

} // namespace Trash
