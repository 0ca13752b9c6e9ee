#include "ChatHistoryBuckets.h"

namespace ChatHistoryBuckets {

QString bucketTitle(const QDateTime &date, const HistoryCalendar &calendar)
{
    const QDate today = calendar.now.toTimeZone(calendar.timeZone).date();
    const QDate day = date.toTimeZone(calendar.timeZone).date();
    if (!day.isValid() || !today.isValid())
        return QStringLiteral("Previous 7 Days");
    const qint64 daysAgo = day.daysTo(today);
    if (daysAgo == 0)
        return QStringLiteral("Today");
    if (daysAgo == 1)
        return QStringLiteral("Yesterday");
    if (daysAgo < 7) // a date after today (a clock set back) counts here too
        return QStringLiteral("Previous 7 Days");
    if (daysAgo <= 29)
        return QStringLiteral("Previous 30 Days");
    const QString month = calendar.locale.standaloneMonthName(day.month(), QLocale::LongFormat);
    if (day.year() == today.year())
        return month;
    return month + QLatin1Char(' ') + calendar.locale.toString(day, QStringLiteral("yyyy"));
}

} // namespace ChatHistoryBuckets
