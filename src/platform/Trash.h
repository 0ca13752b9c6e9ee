#pragma once

#include <QString>
#include <optional>

// The user's Trash as the freedesktop.org Trash specification lays it out, which file managers and other
// readers of the Trash understand. An item goes to the Trash of the mount its own folder lies in: the Trash
// in the user's data folder when that is the same mount, else the Trash at the top of that mount. A link is
// trashed as the link itself: where it leads (another disk, or nowhere) plays no part, and nothing is made
// there.
namespace Trash {

struct Failure {
    enum class Kind {
        NoTrashFolder, // no Trash folder can be made on the item's mount
        Refused,       // the Trash is there, but the item cannot be moved into it
    };
    Kind kind;
    QString reason; // the system's words
};

// Moves the item at `path` (absolute, its folders already resolved) into the Trash, with the note that
// records where it came from; on success `placeInTrash` is where it now lies.
std::optional<Failure> moveToTrash(const QString &path, QString &placeInTrash);

} // namespace Trash
