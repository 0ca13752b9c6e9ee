#pragma once

#include "core/JsonFields.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

// A folder of conversations; conversations point to it through their projectId.
struct Project {
    QUuid id{};
    QString name{};
    QDateTime createdAt{}; // the sort key of the project list

    bool operator==(const Project &) const = default;
};

QJsonObject toJson(const Project &project, DateForm form = DateForm::SecondsSince2001);
template <>
Project fromJson<Project>(const QJsonObject &object, DateForm form);
