#pragma once

#include "agent/WorkspaceFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The folder a workspace's web preview is served from: "OvriDesktopPreview/<workspace key>" in the user's
// private temporary base, emptied and filled with every workspace file on each write.
namespace PreviewFolder {

// Empties the key's folder and writes `files` into it (UTF-8, each atomically, never through a link),
// stopping at the first file that cannot be written. Returns the folder, or an empty text with the reason
// in `error`.
QString write(const QString &workspaceKey, const QList<WorkspaceFile> &files, QString &error);

// Removes the preview folders of `workspaceKeys` (chats that were deleted).
void remove(const QStringList &workspaceKeys);

} // namespace PreviewFolder
