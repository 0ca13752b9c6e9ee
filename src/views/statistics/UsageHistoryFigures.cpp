/*
 * Reads the figures from the tracker in one pass of recompute and keeps them as lists ready for
 * QML, so the getters only return stored values. A new range, a change of its days and a nickname
 * change recompute at once, while new prompt events wait for a short timer. One changed signal at
 * the end announces the whole set. Without a range nothing is computed and the previous figures
 * stay.
 */
#include "views/statistics/UsageHistoryFigures.h"

#include "providers/ModelPreferencesStore.h"
#include "stats/StatisticsTracker.h"
#include "views/statistics/DayValues.h"
#include "views/statistics/StatisticsDateRange.h"
#include "views/statistics/StatisticsModelName.h"

#include <QVariantMap>
#include <algorithm>
#include <array>

namespace {
// The order must match sundayFirst in recompute, which uses the same index for label and count.
const std::array<QString, 7> sundayFirstLabels{
    QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
    QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
};
} // namespace

UsageHistoryFigures::UsageHistoryFigures(QObject *parent) : UsageHistoryFigures(StatisticsTracker::shared(), parent) {}

UsageHistoryFigures::UsageHistoryFigures(StatisticsTracker &tracker, QObject *parent) : QObject(parent), m_tracker(tracker)
{
    m_eventsSettle.setSingleShot(true);
    m_eventsSettle.setInterval(200);
    connect(&m_eventsSettle, &QTimer::timeout, this, &UsageHistoryFigures::recompute);
    // A running timer is not restarted, so a steady stream of events still gets a recomputation
    // about 200 ms after its first one instead of being put off until the stream pauses.
    connect(&m_tracker, &StatisticsTracker::promptEventsChanged, &m_eventsSettle, [this] {
        if (!m_eventsSettle.isActive())
            m_eventsSettle.start();
    });
    connect(&ModelPreferencesStore::shared(), &ModelPreferencesStore::nicknamesChanged, this,
            &UsageHistoryFigures::recompute);
}

void UsageHistoryFigures::setRange(StatisticsDateRange *range)
{
    if (m_range == range)
        return;
    // Otherwise the old range would go on triggering recomputations. For the first range the
    // connection is empty and this does nothing.
    disconnect(m_rangeConnection);
    m_range = range;
    if (range)
        m_rangeConnection = connect(range, &StatisticsDateRange::changed, this, &UsageHistoryFigures::recompute);
    recompute();
    emit rangeChanged();
}

void UsageHistoryFigures::recompute()
{
    if (!m_range)
        return;
    const QDateTime from = m_range->lower();
    const QDateTime to = m_range->upper();
    m_totalPrompts = m_tracker.promptCount(from, to);
    m_promptDays = dayValues(m_tracker.promptsByDay(from, to));

    m_modelRows.clear();
    for (const auto &[modelId, count] : m_tracker.promptsByModel(from, to)) {
        m_modelRows.append(QVariantMap{{QStringLiteral("modelId"), modelId},
                                       {QStringLiteral("name"), statisticsModelName(modelId)},
                                       {QStringLiteral("count"), count}});
    }

    const QList<qint64> mondayFirst = m_tracker.weekdayCounts(from, to);
    // The tracker's counts start on Monday, so the last one moves to the front: 1 2 3 4 5 6 7
    // becomes 7 1 2 3 4 5 6. This relies on the list having seven entries.
    QList<qint64> sundayFirst{mondayFirst.constLast()};
    sundayFirst.append(mondayFirst.first(6));
    const qint64 busiest = *std::max_element(sundayFirst.cbegin(), sundayFirst.cend());
    // With no prompts at all the divisor is 1, which avoids dividing zero by zero. With a busiest
    // day of 4, a day with 3 gets 0.75.
    const double divisor = busiest >= 2 ? double(busiest) : 1.0;
    m_weekdayRows.clear();
    for (int day = 0; day < 7; ++day) {
        m_weekdayRows.append(QVariantMap{{QStringLiteral("label"), sundayFirstLabels[day]},
                                         {QStringLiteral("count"), sundayFirst[day]},
                                         {QStringLiteral("fraction"), double(sundayFirst[day]) / divisor}});
    }
    m_mostActiveDay = m_tracker.mostActiveWeekday(from, to).first;
    emit changed();
}
