#pragma once

#include "update/UpdateChecker.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// Gives QML the shared update checker (C++ keeps ownership) as the singleton UpdateChecker.
struct UpdateCheckerForeign {
    Q_GADGET
    QML_FOREIGN(UpdateChecker)
    QML_NAMED_ELEMENT(UpdateChecker)
    QML_SINGLETON

public:
    static UpdateChecker *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(&UpdateChecker::shared(), QJSEngine::CppOwnership);
        return &UpdateChecker::shared();
    }
};
