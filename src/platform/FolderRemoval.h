#pragma once

#include <QString>

// Removing a tree that other programs of the user may change while it goes (a run folder, where a program of
// an earlier run may still be at work): every folder is opened relative to the one that holds it and never
// through a link, so a link put in the way, even between a look at an entry and its removal, goes as itself
// and what it points to stays untouched.
namespace FolderRemoval {

// Removes what is at `path`: a folder with everything in it, or a link or a file as itself. The folders above
// `path` are trusted; below it, nothing in another mount is entered (a mount point, also one that binds a
// folder of the same device there). True when nothing is left at `path`, also when there was nothing; false
// when something could not be removed (it stays).
bool removeTree(const QString &path);

} // namespace FolderRemoval
