#pragma once

#include "platform/Descriptor.h"

#include <QString>

class QProcess;

// A folder held by descriptor and handed to a child program that way: the program gets the very folder that
// was opened, whatever is put at its path afterwards, and never what a link in its place points to.
namespace FolderHandle {

// Opens the folder at `path` as a handle (to enter or to mount, not to read), without following a link in
// its place: a link there is refused, as is anything else that is not a folder. Not open, with the reason
// in `error`, on failure.
Descriptor open(const QString &path, QString &error);

// Where the open `folder` is now, as the kernel names it (no link on the way); empty when it has been removed.
QString currentPath(int folder);

// The program that `process` starts next inherits `folder` under the same number (for a program that mounts
// it). Call after the rest of the child's set-up; `folder` must stay open until the program has started.
void inheritBy(QProcess &process, int folder);

// The program that `process` starts next starts in `folder`. Call after the rest of the child's set-up;
// `folder` must stay open until the program has started.
void startIn(QProcess &process, int folder);

} // namespace FolderHandle
