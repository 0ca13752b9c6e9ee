/*
 * Keeps two calendar days and gives them out as text for editing and as instants for queries. All
 * changes go through setDays, which emits changed only for a real change. The two days may be in
 * either order, as lower and upper sort them.
 */
#include "views/statistics/StatisticsDateRange.h"

#include "stats/StatisticsTracker.h"

#include <algorithm>

namespace {
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

StatisticsDateRange::StatisticsDateRange(QObject *parent) : StatisticsDateRange(StatisticsTracker::shared(), parent) {}

StatisticsDateRange::StatisticsDateRange(StatisticsTracker &tracker, QObject *parent)
    : QObject(parent), m_tracker(tracker), m_from(today().addDays(-7)), m_to(today())
{
}

QDate StatisticsDateRange::today() const
{
    // Uses the tracker's clock, so "today" agrees with the tracker's own time.
    return m_tracker.now().toLocalTime().date();
}

QString StatisticsDateRange::fromText() const
{
    return m_from.toString(dayFormat);
}

QString StatisticsDateRange::toText() const
{
    return m_to.toString(dayFormat);
}

QDateTime StatisticsDateRange::lower() const
{
    return std::min(m_from, m_to).startOfDay();
}

QDateTime StatisticsDateRange::upper() const
{
    // The last millisecond of the later day, 23:59:59.999 as a rule. Stepping back from the next
    // day's start also holds on days that aren't 24 hours long.
    return std::max(m_from, m_to).addDays(1).startOfDay().addMSecs(-1);
}

void StatisticsDateRange::setDays(QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid() || (from == m_from && to == m_to))
        return;
    m_from = from;
    m_to = to;
    emit changed();
}

bool StatisticsDateRange::setFromText(const QString &text)
{
    // Unreadable text gives an invalid date, which setDays ignores: the range stays and false is
    // returned.
    const QDate day = QDate::fromString(text.trimmed(), dayFormat);
    setDays(day, m_to);
    return day.isValid();
}

bool StatisticsDateRange::setToText(const QString &text)
{
    const QDate day = QDate::fromString(text.trimmed(), dayFormat);
    setDays(m_from, day);
    return day.isValid();
}

void StatisticsDateRange::showLastDays(int days)
{
    // Counts back from today, so 7 covers eight days including today.
    setDays(today().addDays(-days), today());
}

void StatisticsDateRange::showToday()
{
    setDays(today(), today());
}
