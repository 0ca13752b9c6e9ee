/*
 * Turns the nested workspace tree into a flat list of rows by a depth-first walk, so a folder's
 * row comes directly before the rows of its children.
 */
#include "workspace/WorkspaceTreeRows.h"

namespace {

void appendRows(const QList<WorkspaceTreeNode> &nodes, int depth, const QSet<QString> &collapsedFolders,
                QList<WorkspaceTreeRow> &rows)
{
    for (const WorkspaceTreeNode &node : nodes) {
        const bool collapsed = node.isFolder && collapsedFolders.contains(node.path);
        rows.append({node.name, node.path, node.isFolder, depth, collapsed});
        // A collapsed folder keeps its own row, but the walk below it is skipped, even for open
        // subfolders.
        if (node.isFolder && !collapsed)
            appendRows(node.children, depth + 1, collapsedFolders, rows);
    }
}

} // namespace

QList<WorkspaceTreeRow> WorkspaceTreeRows::flatten(const QList<WorkspaceTreeNode> &nodes,
                                                   const QSet<QString> &collapsedFolders)
{
    QList<WorkspaceTreeRow> rows;
    appendRows(nodes, 0, collapsedFolders, rows);
    return rows;
}
