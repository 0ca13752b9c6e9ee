#pragma once

#include "agent/WorkspaceFile.h"

#include <QList>
#include <QString>

// One row of the workspace panel's folder tree.
struct WorkspaceTreeNode {
    QString name; // the last piece of the path
    QString path; // the full relative path of the file or folder
    bool isFolder = false;
    QList<WorkspaceTreeNode> children; // empty for files

    // A folder and a file of the same path stay distinct.
    QString id() const { return (isFolder ? QStringLiteral("dir:") : QStringLiteral("file:")) + path; }
    bool operator==(const WorkspaceTreeNode &) const = default;
};

// The folder tree of a workspace: at each level the folders, sorted by name without regard to case in
// the user's locale, then the files in the workspace's first-written order.
namespace WorkspaceTree {

// Folders nest at most this deep; below that, the rest of a path stays one row named by its remaining
// pieces. Every folder row holds its whole path, so a model's runaway path of thousands of pieces would
// otherwise cost memory by the square of its length.
constexpr qsizetype maxFolderDepth = 64;

QList<WorkspaceTreeNode> build(const QList<WorkspaceFile> &files);

} // namespace WorkspaceTree
