/*
 * Turns a chart's values and box size into coordinates and label texts, without painting. A scale
 * is chosen from the largest value, then points and day labels take their x from the same spacing,
 * which keeps each label under its point.
 */
#include "views/statistics/ChartGeometry.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace ChartGeometry {

QList<QDate> laidOutDays(const QList<QDate> &dataDays, QDate today)
{
    if (!dataDays.isEmpty())
        return dataDays;
    QList<QDate> days;
    // Eight days, oldest first: for December 13 they run from December 6 to 13.
    for (int back = 7; back >= 0; --back)
        days.append(today.addDays(-back));
    return days;
}

QString dayLabel(QDate day)
{
    return QLocale().toString(day, QStringLiteral("MMM d"));
}

Layout layout(Kind kind, const QList<double> &values, const QList<QDate> &days, qreal width, qreal height)
{
    Layout result;
    result.plotBottom = height - (kind == Kind::tokensPerMinute ? 20 : 22);
    const qreal plotWidth = width - 28;
    const qsizetype count = values.size();

    const double largest = values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend());
    // A largest value of 9 gives 12 and the labels 0, 3, 6, 9, 12. The lower bounds of 1 and 4
    // also keep the divisions by scale away from zero.
    const double scale = kind == Kind::tokensPerDay ? std::max(1.0, largest) : std::max(4.0, std::ceil(largest / 4) * 4);
    if (kind != Kind::tokensPerDay) {
        for (int i = 0; i <= 4; ++i)
            result.valueLabels.append(QString::number(qint64(scale) / 4 * i));
    }
    const auto fraction = [&](double value) {
        return kind == Kind::tokensPerDay ? value / scale : std::min(1.0, value / scale);
    };
    // One value or none would give a divisor of 0 or less, for which xAt stays at plotLeft. With
    // width 328, three values land at 24, 174 and 324.
    const qsizetype divisor = kind == Kind::promptsPerDay ? std::max<qsizetype>(count, 2) - 1 : count - 1;
    const auto xAt = [&](qsizetype k) { return plotLeft + (divisor > 0 ? plotWidth * qreal(k) / qreal(divisor) : 0); };

    if (count >= 2) {
        for (qsizetype k = 0; k < count; ++k)
            result.points.append({xAt(k), result.plotBottom - fraction(values[k]) * result.plotBottom});
    } else if (kind != Kind::promptsPerDay) {
        result.drawsBaseline = true;
        result.dimsBaseline = kind == Kind::tokensPerDay;
    }

    const bool labelsDays = kind == Kind::promptsPerDay || (kind == Kind::tokensPerDay && count >= 2);
    if (labelsDays) {
        for (qsizetype k = 0; k < days.size(); ++k)
            result.dayLabels.append({xAt(k), dayLabel(days[k])});
    }
    return result;
}

} // namespace ChartGeometry
