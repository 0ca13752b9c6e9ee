/*
 * Adapts projects to a keyed list model with three roles.
 */
#pragma once

#include "core/KeyedListModel.h"
#include "core/Project.h"

class ProjectListModel final : public KeyedListModel<Project> {
public:
    /* Starting above Qt::UserRole avoids Qt's built-in roles. */
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CreatedAtRole };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const Project &project, int role) const override;
};
