#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// Items of a view found by objectName, anywhere below `root`, in tree order.
inline QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found << child;
        found << itemsNamed(child, name);
    }
    return found;
}

inline QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    const auto items = itemsNamed(root, name);
    return items.isEmpty() ? nullptr : items.first();
}
