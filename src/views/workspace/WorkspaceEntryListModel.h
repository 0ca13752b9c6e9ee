#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the file explorer or of the tab strip.
struct WorkspaceEntryRow {
    QString name;
    QString path;
    QString symbol; // the icon beside a file
    bool isFolder = false;
    int depth = 0;
    bool isCollapsed = false;
    bool isSelected = false;
    bool isStreaming = false;

    bool operator==(const WorkspaceEntryRow &) const = default;
    // The same place in the list: only selection and streaming differ.
    bool standsFor(const WorkspaceEntryRow &other) const
    {
        return path == other.path && isFolder == other.isFolder && name == other.name && depth == other.depth &&
               isCollapsed == other.isCollapsed && symbol == other.symbol;
    }
};

// The rows of the file explorer or of the tab strip. A new list that differs only in which row is selected
// or streaming changes just those rows, so a file growing while it streams never rebuilds the list.
class WorkspaceEntryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the workspace panel's model")
public:
    enum Role { NameRole = Qt::UserRole + 1, PathRole, SymbolRole, IsFolderRole, DepthRole, IsCollapsedRole,
                IsSelectedRole, IsStreamingRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<WorkspaceEntryRow> &rows() const { return m_rows; }
    void setRows(const QList<WorkspaceEntryRow> &rows);

private:
    QList<WorkspaceEntryRow> m_rows;
};
