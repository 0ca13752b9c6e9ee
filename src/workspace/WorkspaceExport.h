#pragma once

#include "agent/WorkspaceFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// Saving a workspace into a folder the user chose: each file at its workspace path, written whole (synced,
// then renamed into place), never through a link that stands in the folder.
namespace WorkspaceExport {

// The workspace paths that something (a file, a folder or a link) already holds in `folder`, in workspace
// order: what an export would replace.
QStringList existingPaths(const QString &folder, const QList<WorkspaceFile> &files);

struct Outcome {
    QString firstWritten; // the first file written, when any was
    QString error;        // why the export stopped; empty when every file was written
};

// Writes the files in order and stops at the first that cannot be written; the files written until then
// stay. Safe to call off the main thread.
Outcome write(const QString &folder, const QList<WorkspaceFile> &files);

} // namespace WorkspaceExport
