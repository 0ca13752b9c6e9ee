#include "views/window/AppWindowActivator.h"

#include "views/window/AppFocus.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

void AppWindowActivator::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || !value.window)
        return;
    // Wait for the window to be shown before asking the window manager to front it.
    QTimer::singleShot(0, this, [window = QPointer<QQuickWindow>(value.window)] {
        if (!window)
            return;
        AppFocus::activateApplication();
        window->raise();
        window->requestActivate();
    });
}
