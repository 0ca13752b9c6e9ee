#pragma once

#include <QDateTime>
#include <QList>
#include <QVariantList>
#include <utility>

// Per-day totals as the day charts take them: a list of {day, value} maps, the day as "2026-12-13" (a
// date would reach QML as an instant and could come back on another day).
QVariantList dayValues(const QList<std::pair<QDateTime, qint64>> &days);
