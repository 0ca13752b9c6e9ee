#pragma once

#include "views/window/OvriDesktopApp.h"

#include <QtQml/qqml.h>

// Gives QML the one application object as the singleton OvriDesktopApp. Qt 6.4 constructs a default-
// constructible singleton type itself instead of calling its create(), so the registration goes through
// this wrapper.
struct OvriDesktopAppForeign {
    Q_GADGET
    QML_FOREIGN(OvriDesktopApp)
    QML_NAMED_ELEMENT(OvriDesktopApp)
    QML_SINGLETON

public:
    static OvriDesktopApp *create(QQmlEngine *engine, QJSEngine *js) { return OvriDesktopApp::create(engine, js); }
};
