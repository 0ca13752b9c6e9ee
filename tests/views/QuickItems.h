#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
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

// The text item below `root` that draws `text`: visible, with a size and on the window; null when none does.
inline QQuickItem *drawnText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        if ((child->inherits("QQuickText") || child->inherits("QQuickTextEdit")) && child->property("text").toString() == text
            && child->width() > 0 && child->height() > 0
            && sceneRect(child).intersects(QRectF(QPointF(0, 0), child->window()->size())))
            return child;
        if (QQuickItem *found = drawnText(child, text))
            return found;
    }
    return nullptr;
}

// The card of the popup that holds `inside`: the item the window's popup layer holds.
inline QQuickItem *popupCardOf(QQuickItem *inside)
{
    while (inside && inside->parentItem() && !inside->parentItem()->inherits("QQuickOverlay"))
        inside = inside->parentItem();
    return inside;
}
