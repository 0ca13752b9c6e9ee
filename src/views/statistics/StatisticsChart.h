#pragma once

#include "views/statistics/ChartGeometry.h"

#include <QColor>
#include <QFontMetrics>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One of the three statistics charts, painted from lines and texts: the tokens-per-minute readings
// (`values`) or the per-day totals of a date range (`days`, {day, value} maps, one per day with data, days as "2026-12-13").
class StatisticsChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY inputsChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY inputsChanged)

public:
    enum class Kind { TokensPerMinute, PromptsPerDay, TokensPerDay };
    Q_ENUM(Kind)

    explicit StatisticsChart(QQuickItem *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QList<double> values() const { return m_values; }
    void setValues(const QList<double> &values);
    QVariantList days() const { return m_days; }
    void setDays(const QVariantList &days);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor &color);
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor &color);

    // What a paint at the item's size draws.
    ChartGeometry::Layout currentLayout() const;
    void paint(QPainter *painter) override;

signals:
    void inputsChanged();

private:
    template <typename T>
    void assign(T &member, const T &value);
    // Where a label centred on `centre` is drawn: inside the chart.
    QRectF labelBox(QPointF centre, const QString &text, const QFontMetrics &metrics) const;

    Kind m_kind = Kind::TokensPerMinute;
    QList<double> m_values;
    QVariantList m_days;
    QColor m_lineColor;
    QColor m_backgroundColor;
    QColor m_gridColor;
    QColor m_labelColor;
};
