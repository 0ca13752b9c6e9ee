#pragma once

#include "agent/WorkspaceTree.h"

#include <QList>
#include <QSet>
#include <QString>

// The rows the file explorer shows: the tree's nodes in order, each at its depth, with the descendants of
// collapsed folders left out.
struct WorkspaceTreeRow {
    QString name;
    QString path;
    bool isFolder = false;
    int depth = 0;
    bool isCollapsed = false;

    bool operator==(const WorkspaceTreeRow &) const = default;
};

namespace WorkspaceTreeRows {

// `collapsedFolders` holds folder paths; paths of folders that no longer exist are simply not met.
QList<WorkspaceTreeRow> flatten(const QList<WorkspaceTreeNode> &nodes, const QSet<QString> &collapsedFolders);

} // namespace WorkspaceTreeRows
