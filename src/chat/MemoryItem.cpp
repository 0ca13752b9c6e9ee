/*
 * Converts a memory item to a JSON object and back; both directions use the same three keys, and
 * reading must be given the date form that was used for writing.
 */
#include "chat/MemoryItem.h"

QJsonObject toJson(const MemoryItem &item, DateForm form)
{
    return {
        {QStringLiteral("id"), JsonFields::uuidText(item.id)},
        {QStringLiteral("text"), item.text},
        {QStringLiteral("createdAt"), JsonFields::dateValue(item.createdAt, form)},
    };
}

template <>
MemoryItem fromJson<MemoryItem>(const QJsonObject &object, DateForm form)
{
    return {
        JsonFields::requiredUuid(object, QStringLiteral("id")),
        JsonFields::requiredString(object, QStringLiteral("text")),
        JsonFields::requiredDate(object, QStringLiteral("createdAt"), form),
    };
}
