#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The service's glyph, a sail whose base bows upwards, filled in one colour across the item's whole
// rectangle (a frame that is not square stretches it).
class TavoGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit TavoGlyph(QQuickItem *parent = nullptr);

    // The outline for a rectangle of the rectangle's size, measured from (0, 0).
    static QPainterPath path(const QRectF &rect);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};
