#pragma once

#include "views/window/AppFocus.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Bringing the application forward from QML before asking for keyboard focus: `AppFocus.activate()`.
class AppFocusForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppFocus)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void activate() const { AppFocus::activate(); }
};
