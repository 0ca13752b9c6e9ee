#pragma once

#include "views/window/OvriDesktopApp.h"

#include <QQuickWindow>
#include <QTest>

// Launches `app` in this process and returns its main window once shown and holding the keys (which go to
// the active window only); nullptr when it does not get there.
inline QQuickWindow *launchActiveWindow(OvriDesktopApp &app)
{
    if (!app.launch())
        return nullptr;
    QQuickWindow *window = app.mainWindow();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->requestActivate();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}
