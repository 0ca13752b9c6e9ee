#pragma once

#include "stats/StatisticsTracker.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// Gives QML the shared statistics tracker (C++ keeps ownership) as the singleton StatisticsTracker.
struct StatisticsTrackerForeign {
    Q_GADGET
    QML_FOREIGN(StatisticsTracker)
    QML_NAMED_ELEMENT(StatisticsTracker)
    QML_SINGLETON

public:
    static StatisticsTracker *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(&StatisticsTracker::shared(), QJSEngine::CppOwnership);
        return &StatisticsTracker::shared();
    }
};
