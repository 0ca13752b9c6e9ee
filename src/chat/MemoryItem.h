#pragma once

#include "core/JsonFields.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

// One remembered fact about the user.
struct MemoryItem {
    QUuid id = QUuid::createUuid();
    QString text;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();

    bool operator==(const MemoryItem &) const = default;
};

// Exactly the keys "id", "text" and "createdAt".
QJsonObject toJson(const MemoryItem &item, DateForm form = DateForm::SecondsSince2001);
template <>
MemoryItem fromJson<MemoryItem>(const QJsonObject &object, DateForm form);
