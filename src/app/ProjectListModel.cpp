/*
 * Gives views a project's id, name and creation time under named roles; other role numbers yield
 * an invalid QVariant.
 */
#include "app/ProjectListModel.h"

#include "app/ViewValues.h"

QHash<int, QByteArray> ProjectListModel::roleNames() const
{
    return {{IdRole, "id"}, {NameRole, "name"}, {CreatedAtRole, "createdAt"}};
}

QVariant ProjectListModel::roleValue(const Project &project, int role) const
{
    switch (role) {
    case IdRole: return ViewValues::of(project.id);
    case NameRole: return project.name;
    case CreatedAtRole: return project.createdAt;
    }
    return QVariant();
}
