/*
 * Converts a project to a JSON object and back under the same three keys; `form` reaches only the
 * creation date, so a reader has to pass the one the writer used.
 */
#include "core/Project.h"

using namespace JsonFields;

QJsonObject toJson(const Project &project, DateForm form)
{
    return QJsonObject{
        {QStringLiteral("id"), uuidText(project.id)},
        {QStringLiteral("name"), project.name},
        {QStringLiteral("createdAt"), dateValue(project.createdAt, form)},
    };
}

template <>
Project fromJson<Project>(const QJsonObject &object, DateForm form)
{
    return Project{
        .id = requiredUuid(object, QStringLiteral("id")),
        .name = requiredString(object, QStringLiteral("name")),
        .createdAt = requiredDate(object, QStringLiteral("createdAt"), form),
    };
}
