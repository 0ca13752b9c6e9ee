/*
 * Reduces each date and time to its calendar day as ISO text, keeping the order of the input.
 */
#include "views/statistics/DayValues.h"

#include <QVariantMap>

QVariantList dayValues(const QList<std::pair<QDateTime, qint64>> &days)
{
    QVariantList list;
    list.reserve(days.size());
    for (const auto &[date, value] : days)
        list.append(QVariantMap{{QStringLiteral("day"), date.date().toString(Qt::ISODate)}, {QStringLiteral("value"), value}});
    return list;
}
