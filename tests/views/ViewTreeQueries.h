#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QStringList>

// Questions about a view tree as the view inspector gives it (entries with "objectName", "name", "text",
// the rectangle on the screen and "children").
namespace ViewTree {

template <typename Predicate>
void collect(const QJsonArray &entries, const Predicate &matches, QList<QJsonObject> &found)
{
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (matches(entry))
            found << entry;
        collect(entry.value("children").toArray(), matches, found);
    }
}

// Every entry named `objectName`, in the order the views stack them (front last), inside `tree` (a snapshot
// or one entry's children).
inline QList<QJsonObject> all(const QJsonArray &tree, const QString &objectName)
{
    QList<QJsonObject> found;
    collect(tree, [&](const QJsonObject &entry) { return entry.value("objectName").toString() == objectName; }, found);
    return found;
}

// The first entry named `objectName` inside `entry`, or inside a snapshot; empty when there is none.
inline QJsonObject first(const QJsonArray &tree, const QString &objectName)
{
    const QList<QJsonObject> found = all(tree, objectName);
    return found.isEmpty() ? QJsonObject() : found.first();
}
inline QJsonObject first(const QJsonObject &entry, const QString &objectName)
{
    return first(entry.value("children").toArray(), objectName);
}

// The texts of an entry and all its descendants, one after the other as they stack, joined by line ends.
inline QString text(const QJsonObject &entry)
{
    QStringList texts;
    if (!entry.value("text").toString().isEmpty())
        texts << entry.value("text").toString();
    for (const QJsonValue &child : entry.value("children").toArray())
        if (const QString childText = text(child.toObject()); !childText.isEmpty())
            texts << childText;
    return texts.join('\n');
}

// An entry's rectangle on the screen.
inline QRect rect(const QJsonObject &entry)
{
    return QRect(entry.value("x").toInt(), entry.value("y").toInt(), entry.value("width").toInt(),
                 entry.value("height").toInt());
}

} // namespace ViewTree
