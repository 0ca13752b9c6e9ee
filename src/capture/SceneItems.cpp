/*
 * Finds an item by object name, walking visual children depth first, below one item or through the
 * Quick windows in turn.
 */
#include "SceneItems.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace SceneItems {

QQuickItem *find(QQuickItem *root, const QString &name)
{
    // Lets callers pass a root that may be null. The root's own name is not compared.
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findInWindows(const QString &name)
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window)) {
            if (QQuickItem *found = find(quick->contentItem(), name))
                return found;
        }
    }
    return nullptr;
}

} // namespace SceneItems
