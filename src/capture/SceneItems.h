#pragma once

#include <QQuickItem>
#include <QString>

namespace SceneItems {
// The first item named `name` among the visual descendants of `root`, popups included (their items live
// in the window's overlay); scenes are attached as visual children only, so QObject::findChild misses them.
QQuickItem *find(QQuickItem *root, const QString &name);

// The same, searched in every window of the application.
QQuickItem *findInWindows(const QString &name);
} // namespace SceneItems
