#pragma once

#include <QByteArray>
#include <QString>

// Writing files below one folder that other programs of the user may change at the same time (a run folder):
// every folder on the way is opened relative to the one before it and never through a link, so a file lands
// inside the folder whatever has been put in its way, or is not written at all.
namespace ConfinedFolder {

// Writes `content` to `relativePath` below `folder`, creating missing folders, atomically (a temporary file
// renamed into place) but not synced to disk: what is written here is made again from the chat. `relativePath` is made of plain names separated by "/" (no empty, "." or ".." piece);
// a path whose whole length would reach the system's limit is refused too, so that everything written can
// later be reached by its path. False, with the reason in `error`, when the file could not be written.
bool writeFile(const QString &folder, const QString &relativePath, const QByteArray &content, QString &error);

} // namespace ConfinedFolder
