#pragma once

#include "computer/DesktopControlStore.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// Gives QML the computer-control switch (C++ keeps ownership) as the singleton DesktopControlStore.
struct DesktopControlStoreForeign {
    Q_GADGET
    QML_FOREIGN(DesktopControlStore)
    QML_NAMED_ELEMENT(DesktopControlStore)
    QML_SINGLETON

public:
    static DesktopControlStore *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(&DesktopControlStore::shared(), QJSEngine::CppOwnership);
        return &DesktopControlStore::shared();
    }
};
