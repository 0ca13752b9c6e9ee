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

// Only those of them that are visible.
inline QList<QQuickItem *> visibleItemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> visible;
    for (QQuickItem *item : itemsNamed(root, name))
        if (item->isVisible())
            visible << item;
    return visible;
}

inline QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    const auto items = itemsNamed(root, name);
    return items.isEmpty() ? nullptr : items.first();
}

// Where a click on the item's middle lands in the window.
inline QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

inline QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene({0, 0, item->width(), item->height()});
}

// The card of the popup that holds `inside`: the item the window's popup layer holds.
inline QQuickItem *popupCardOf(QQuickItem *inside)
{
    while (inside && inside->parentItem() && !inside->parentItem()->inherits("QQuickOverlay"))
        inside = inside->parentItem();
    return inside;
}
