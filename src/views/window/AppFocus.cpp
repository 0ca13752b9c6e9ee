/*
 * Asks the window system to activate the focused window and, in activate, goes on to the first
 * visible top-level one.
 */
#include "views/window/AppFocus.h"

#include <QGuiApplication>
#include <QWindow>

void AppFocus::activateApplication()
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        focused->requestActivate();
}

void AppFocus::activate()
{
    activateApplication();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->isVisible())
            continue;
        // Only the minimised flag is cleared, so a window that was also maximised stays so.
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
        return;
    }
}
