#include "views/statistics/StatisticsChart.h"

#include "app/AppFont.h"

#include <QPainter>
#include <QPainterPath>

StatisticsChart::StatisticsChart(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &StatisticsChart::inputsChanged, this, [this] { update(); });
}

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

void StatisticsChart::paint(QPainter *painter)
{
    const qreal w = width();
    const qreal h = height();
    const ChartGeometry::Layout layout = currentLayout();
    const qreal left = ChartGeometry::plotLeft;

    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, w, h), 8, 8);
    painter->setClipPath(frame);
    painter->fillPath(frame, m_backgroundColor);

    QPen grid(m_gridColor, 1, Qt::CustomDashLine, Qt::FlatCap);
    grid.setDashPattern({4, 4});
    painter->setFont(AppFont::mono(9));
    for (int i = 0; i <= 4; ++i) {
        const qreal y = layout.plotBottom - i * 0.25 * layout.plotBottom;
        painter->setPen(grid);
        painter->drawLine(QPointF(left, y), QPointF(w, y));
        if (!layout.valueLabels.isEmpty()) {
            painter->setPen(m_labelColor);
            painter->drawText(QRectF(-10, y - 8, 40, 16), Qt::AlignCenter, layout.valueLabels[i]);
        }
    }

    if (layout.drawsBaseline) {
        QColor color = m_lineColor;
        if (layout.dimsBaseline)
            color.setAlphaF(color.alphaF() * 0.5);
        painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        painter->drawLine(QPointF(left, layout.plotBottom), QPointF(w, layout.plotBottom));
    } else if (!layout.points.isEmpty()) {
        QPainterPath line(layout.points.constFirst());
        for (qsizetype k = 1; k < layout.points.size(); ++k)
            line.lineTo(layout.points[k]);
        painter->setPen(QPen(m_lineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(line);
    }

    painter->setPen(m_labelColor);
    for (const auto &[x, text] : layout.dayLabels)
        painter->drawText(QRectF(x - 30, h - 16, 60, 16), Qt::AlignCenter, text);
}
