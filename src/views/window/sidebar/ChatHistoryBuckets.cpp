/*
 * Turns a moment into a history title by comparing milliseconds since the epoch with day
 * boundaries computed once, from the latest boundary down to the oldest. Older dates get a month
 * title, which title() keeps together with its range, so that a newest-first list works out each
 * month once.
 */
#include "ChatHistoryBuckets.h"

namespace ChatHistoryBuckets {

namespace {
const QString previous7Days = QStringLiteral("Previous 7 Days");
}

// The boundaries call startOfDaysAgo(), which reads m_calendar and m_today, so those two must stay
// declared before them.
DateTitles::DateTitles(const HistoryCalendar &calendar)
    : m_calendar(calendar)
    , m_today(calendar.now.toTimeZone(calendar.timeZone).date())
    , m_tomorrowStart(startOfDaysAgo(-1))
    , m_todayStart(startOfDaysAgo(0))
    , m_yesterdayStart(startOfDaysAgo(1))
    , m_sixDaysAgoStart(startOfDaysAgo(6))
    , m_twentyNineDaysAgoStart(startOfDaysAgo(29))
{
}

qint64 DateTitles::startOfDaysAgo(int days) const
{
    // Goes by calendar days, since a day with a clock change is not 24 hours long.
    return m_today.addDays(-days).startOfDay(m_calendar.timeZone).toMSecsSinceEpoch();
}

QString DateTitles::title(const QDateTime &date)
{
    if (!date.isValid() || !m_today.isValid())
        return previous7Days;
    const qint64 moment = date.toMSecsSinceEpoch();
    if (moment >= m_tomorrowStart) // a date after today (a clock set back)
        return previous7Days;
    if (moment >= m_todayStart)
        return QStringLiteral("Today");
    if (moment >= m_yesterdayStart)
        return QStringLiteral("Yesterday");
    // On 10 March this covers 4 to 8 March.
    if (moment >= m_sixDaysAgoStart)
        return previous7Days;
    if (moment >= m_twentyNineDaysAgoStart)
        return QStringLiteral("Previous 30 Days");
    if (moment >= m_monthStart && moment < m_monthEnd)
        return m_monthTitle;

    // 30 days ago or more: the month, with its year when that is not this year.
    const QDate day = date.toTimeZone(m_calendar.timeZone).date();
    const QDate firstOfMonth(day.year(), day.month(), 1);
    m_monthStart = firstOfMonth.startOfDay(m_calendar.timeZone).toMSecsSinceEpoch();
    // With today 15 June, the range for May stops at the start of 17 May.
    m_monthEnd = qMin(firstOfMonth.addMonths(1).startOfDay(m_calendar.timeZone).toMSecsSinceEpoch(),
                      m_twentyNineDaysAgoStart);
    m_monthTitle = m_calendar.locale.standaloneMonthName(day.month(), QLocale::LongFormat);
    if (day.year() != m_today.year())
        m_monthTitle += QLatin1Char(' ') + m_calendar.locale.toString(day, QStringLiteral("yyyy"));
    return m_monthTitle;
}

QString bucketTitle(const QDateTime &date, const HistoryCalendar &calendar)
{
    return DateTitles(calendar).title(date);
}

} // namespace ChatHistoryBuckets
