/*
 * Paints a chart from the geometry that ChartGeometry works out for the item's current size. Every
 * setter goes through assign, whose inputsChanged signal both notifies QML and schedules a
 * repaint. The paint then computes the layout anew, so no geometry is stored that could go stale.
 */
#include "views/statistics/StatisticsChart.h"

#include "app/AppFont.h"

#include <QPainter>
#include <algorithm>
#include <QPainterPath>

StatisticsChart::StatisticsChart(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &StatisticsChart::inputsChanged, this, [this] { update(); });
}

// Equal values are ignored, so a binding that yields the same data again causes no repaint.
template <typename T>
void StatisticsChart::assign(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    emit inputsChanged();
}

void StatisticsChart::setKind(Kind kind) { assign(m_kind, kind); }
void StatisticsChart::setValues(const QList<double> &values) { assign(m_values, values); }
void StatisticsChart::setDays(const QVariantList &days) { assign(m_days, days); }
void StatisticsChart::setLineColor(const QColor &color) { assign(m_lineColor, color); }
void StatisticsChart::setBackgroundColor(const QColor &color) { assign(m_backgroundColor, color); }
void StatisticsChart::setGridColor(const QColor &color) { assign(m_gridColor, color); }
void StatisticsChart::setLabelColor(const QColor &color) { assign(m_labelColor, color); }

ChartGeometry::Layout StatisticsChart::currentLayout() const
{
    using ChartGeometry::Kind;
    if (m_kind == StatisticsChart::Kind::TokensPerMinute)
        return ChartGeometry::layout(Kind::tokensPerMinute, m_values, {}, width(), height());
    QList<QDate> dataDays;
    QList<double> dataValues;
    // Days and values are filled side by side, so index k means the same day in both. A map
    // without a value counts as 0.
    for (const QVariant &entry : m_days) {
        const QVariantMap day = entry.toMap();
        dataDays.append(QDate::fromString(day.value(QStringLiteral("day")).toString(), Qt::ISODate));
        dataValues.append(day.value(QStringLiteral("value")).toDouble());
    }
    const QList<QDate> days = ChartGeometry::laidOutDays(dataDays, QDate::currentDate());
    if (dataDays.isEmpty())
        dataValues = QList<double>(days.size(), 0.0);
    const Kind kind = m_kind == StatisticsChart::Kind::PromptsPerDay ? Kind::promptsPerDay : Kind::tokensPerDay;
    return ChartGeometry::layout(kind, dataValues, days, width(), height());
}

QRectF StatisticsChart::labelBox(QPointF centre, const QString &text, const QFontMetrics &metrics) const
{
    // Centred on its point, but moved in where it would run past the chart's edge (the top value label,
    // the last day label), so no label is cut.
    const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
    // In a chart 328 wide, a label 40 wide centred at 324 would start at 304 and is moved to 288.
    // The inner max keeps the upper bound from falling below 0 when the label is wider than the
    // chart, as std::clamp requires ordered bounds.
    const qreal left = std::clamp(centre.x() - size.width() / 2, 0.0, std::max(0.0, width() - size.width()));
    const qreal top = std::clamp(centre.y() - size.height() / 2, 0.0, std::max(0.0, height() - size.height()));
    return {QPointF(left, top), size};
}

void StatisticsChart::paint(QPainter *painter)
{
    const qreal w = width();
    const qreal h = height();
    const ChartGeometry::Layout layout = currentLayout();
    const qreal left = ChartGeometry::plotLeft;

    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, w, h), 8, 8);
    // Set before any drawing, so that grid lines reaching the right edge are cut at the rounded
    // corners too.
    painter->setClipPath(frame);
    painter->fillPath(frame, m_backgroundColor);

    QPen grid(m_gridColor, 1, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths; at width 1 that is 4 on and 4 off.
    grid.setDashPattern({4, 4});
    painter->setFont(AppFont::mono(9));
    // Runs from the bottom line up to y = 0, the order of valueLabels, so a list that isn't empty
    // must hold five texts. The pen is set again on each pass because the label changes it.
    for (int i = 0; i <= 4; ++i) {
        const qreal y = layout.plotBottom - i * 0.25 * layout.plotBottom;
        painter->setPen(grid);
        painter->drawLine(QPointF(left, y), QPointF(w, y));
        if (!layout.valueLabels.isEmpty()) {
            painter->setPen(m_labelColor);
            painter->drawText(labelBox(QPointF(10, y), layout.valueLabels[i], painter->fontMetrics()),
                              Qt::AlignCenter, layout.valueLabels[i]);
        }
    }

    if (layout.drawsBaseline) {
        QColor color = m_lineColor;
        if (layout.dimsBaseline)
            color.setAlphaF(color.alphaF() * 0.5);
        painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        painter->drawLine(QPointF(left, layout.plotBottom), QPointF(w, layout.plotBottom));
    } else if (!layout.points.isEmpty()) {
        // The path starts at the first point, so the loop adds lines from the second on. No brush
        // is set, so the path is stroked and not filled.
        QPainterPath line(layout.points.constFirst());
        for (qsizetype k = 1; k < layout.points.size(); ++k)
            line.lineTo(layout.points[k]);
        painter->setPen(QPen(m_lineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(line);
    }

    // The line above left its own pen behind; the font is still the one set for the grid labels.
    painter->setPen(m_labelColor);
    for (const auto &[x, text] : layout.dayLabels)
        painter->drawText(labelBox(QPointF(x, h - 8), text, painter->fontMetrics()), Qt::AlignCenter, text);
}
