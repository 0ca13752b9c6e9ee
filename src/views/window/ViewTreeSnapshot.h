#pragma once

#include <QJsonArray>
#include <QList>

class QQuickWindow;

// What the windows show, as a tree of their visible items that carry an object name, an accessible name
// or a text; unnamed items in between are left out and their named descendants take their place. Each
// entry has "objectName", "name" (accessible), "text" (plain), "enabled", "focused" (has the keyboard focus), the item's rectangle on the screen
// ("x", "y", "width", "height") and its named "children". One entry per window, with its "title".
QJsonArray viewTreeSnapshot(const QList<QQuickWindow *> &windows);
