#pragma once

#include "agent/WorkspaceFile.h"

#include <QList>
#include <QString>

// The folder a workspace runs in: "OvriDesktopRun/<workspace key>" in the user's private temporary base,
// emptied and filled with a fresh copy of the workspace files before every run.
namespace RunFolder {

// Empties the key's folder and writes `files` into it (UTF-8, each atomically). Returns the folder, or an
// empty text with the reason in `error` at the first failure; files written before it stay.
QString prepare(const QString &workspaceKey, const QList<WorkspaceFile> &files, QString &error);

} // namespace RunFolder
