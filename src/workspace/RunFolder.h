#pragma once

#include "agent/WorkspaceFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The folder a workspace runs in: "OvriDesktopRun/<workspace key>" in the user's private temporary base,
// emptied and filled with a fresh copy of the workspace files before every run.
namespace RunFolder {

// Empties the key's folder and writes `files` into it (UTF-8, each atomically, never through a link). A file
// that cannot be written is left out, with one line naming it and the reason in `skipped`; the others are
// written all the same. Returns the folder, or an empty text with the reason in `error` when the folder
// itself cannot be made.
QString prepare(const QString &workspaceKey, const QList<WorkspaceFile> &files, QStringList &skipped,
                QString &error);

// Removes the run folders of `workspaceKeys` (chats that were deleted).
void remove(const QStringList &workspaceKeys);

} // namespace RunFolder
