#pragma once

#include "stats/StatisticsOverlaySwitch.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// Gives QML the switch of the live statistics overlay as the singleton StatisticsOverlaySwitch
// (its `isEnabled` is read and written).
struct StatisticsOverlaySwitchForeign {
    Q_GADGET
    QML_FOREIGN(PersistedSwitch)
    QML_NAMED_ELEMENT(StatisticsOverlaySwitch)
    QML_SINGLETON

public:
    static PersistedSwitch *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(&StatisticsOverlaySwitch::shared(), QJSEngine::CppOwnership);
        return &StatisticsOverlaySwitch::shared();
    }
};
