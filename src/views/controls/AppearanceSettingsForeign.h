#pragma once

#include "app/AppearanceSettings.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// Gives QML the shared appearance settings (C++ keeps ownership) as the singleton AppearanceSettings.
struct AppearanceSettingsForeign {
    Q_GADGET
    QML_FOREIGN(AppearanceSettings)
    QML_NAMED_ELEMENT(AppearanceSettings)
    QML_SINGLETON

public:
    static AppearanceSettings *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(&AppearanceSettings::shared(), QJSEngine::CppOwnership);
        return &AppearanceSettings::shared();
    }
};
