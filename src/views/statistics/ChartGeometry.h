#pragma once

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>
#include <utility>

// Where the statistics charts put their points, grid and labels in a box of width W and height H (y grows
// downwards). The plot starts 24 in from the left and ends 4 before the right edge. The prompts and the
// tokens-per-minute charts reach at least 4 and otherwise their largest value rounded up to a multiple of 4,
// so their five value labels stay whole numbers; the tokens-per-day chart scales to its largest day and has
// no value labels.
namespace ChartGeometry {

enum class Kind { tokensPerMinute, promptsPerDay, tokensPerDay };

inline constexpr qreal plotLeft = 24;

struct Layout {
    qreal plotBottom = 0;          // the bottom grid line; the other four are at quarters of it up to 0
    QList<QPointF> points;         // the data line, in order; empty when the chart draws no line
    bool drawsBaseline = false;    // a flat line along the bottom in place of the data line
    bool dimsBaseline = false;     // that baseline at half opacity
    QList<QString> valueLabels;    // bottom grid line first; empty when the chart has none
    QList<std::pair<qreal, QString>> dayLabels; // centre x and text, drawn 8 above the bottom edge
};

// The days a day chart lays out: the days of its data in order, or, with no data, today and the seven days
// before it.
QList<QDate> laidOutDays(const QList<QDate> &dataDays, QDate today);

// `values`: the tokens-per-minute readings, or one value per day of `days` for the day charts.
Layout layout(Kind kind, const QList<double> &values, const QList<QDate> &days, qreal width, qreal height);

// The abbreviated month and the day in the user's locale, "Dec 13".
QString dayLabel(QDate day);

} // namespace ChartGeometry
