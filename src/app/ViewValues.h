#pragma once

// How record values reach QML: an absent optional is `undefined`, UUIDs are their upper-case text.

#include "core/JsonFields.h"
#include "core/MessageAttachment.h"

#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace ViewValues {

inline QVariant of(const QUuid &uuid)
{
    return JsonFields::uuidText(uuid);
}

template <typename T>
QVariant of(const T &value)
{
    return QVariant::fromValue(value);
}

template <typename T>
QVariant of(const std::optional<T> &value)
{
    return value ? of(*value) : QVariant();
}

QVariantMap of(const MessageAttachment &attachment);
QVariantList of(const QList<MessageAttachment> &attachments);

} // namespace ViewValues
