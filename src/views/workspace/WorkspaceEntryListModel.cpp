/*
 * Holds a flat list of rows for QML and replaces it with as little disturbance as the change
 * allows. setRows() compares the new list with the one held: if each row keeps its place, only the
 * rows that differ are written and signalled, otherwise the whole model is reset. Views read the
 * fields through data(), under the names given by roleNames().
 */
#include "WorkspaceEntryListModel.h"

#include <algorithm>

int WorkspaceEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WorkspaceEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WorkspaceEntryRow &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case PathRole:
        return row.path;
    case SymbolRole:
        return row.symbol;
    case IsFolderRole:
        return row.isFolder;
    case DepthRole:
        return row.depth;
    case IsCollapsedRole:
        return row.isCollapsed;
    case IsSelectedRole:
        return row.isSelected;
    case IsStreamingRole:
        return row.isStreaming;
    default:
        return {};
    }
}

QHash<int, QByteArray> WorkspaceEntryListModel::roleNames() const
{
    return {{NameRole, "name"},           {PathRole, "path"},   {SymbolRole, "symbol"},
            {IsFolderRole, "isFolder"},   {DepthRole, "depth"}, {IsCollapsedRole, "isCollapsed"},
            {IsSelectedRole, "isSelected"}, {IsStreamingRole, "isStreaming"}};
}

void WorkspaceEntryListModel::setRows(const QList<WorkspaceEntryRow> &rows)
{
    // The sizes are compared first because std::equal takes no end for m_rows and would read past
    // it if it were shorter.
    const bool samePlaces = rows.size() == m_rows.size() &&
                            std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                                       [](const WorkspaceEntryRow &a, const WorkspaceEntryRow &b) { return a.standsFor(b); });
    if (!samePlaces) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        // These two roles are enough, since standsFor() has already matched the other six fields.
        emit dataChanged(index(int(i)), index(int(i)), {IsSelectedRole, IsStreamingRole});
    }
}
