#pragma once

#include "agent/WorkspaceFile.h"

#include <QList>
#include <QString>
#include <optional>

// What the workspace panel derives from a chat's files at every read: which file is shown, which page the
// preview opens, which program Run starts, and the texts that count and describe them.
namespace WorkspacePanelRules {

// The file whose path is `selectedPath`; else the first file; none for an empty workspace.
const WorkspaceFile *selectedFile(const QList<WorkspaceFile> &files, const std::optional<QString> &selectedPath);

// A reply is being generated and at least one file is still being written.
bool isStreamingFiles(const QList<WorkspaceFile> &files, bool isGenerating);

// The first file named index.html (any case, any folder); else the first .html or .htm file; else none.
const WorkspaceFile *htmlEntryFile(const QList<WorkspaceFile> &files);

// The selected file when it can run; else the first file that can; else none.
const WorkspaceFile *runEntryFile(const QList<WorkspaceFile> &files, const WorkspaceFile *selected);

// The Run button's tooltip.
QString runHelp(bool isRunning, bool hasHtmlEntry, const WorkspaceFile *runEntry);

// "1 file", "2 files".
QString fileCount(qsizetype count);

// The message of the folder chooser of an export.
QString exportMessage(qsizetype count);

// The empty console's placeholder, naming the file Run would start.
QString consolePlaceholder(const WorkspaceFile *runEntry);

// The line numbers beside `lineCount` lines of code: "1" to the count (at least 1), one per line.
QString gutter(int lineCount);

// The last piece of a path.
QString fileName(const QString &path);

} // namespace WorkspacePanelRules
