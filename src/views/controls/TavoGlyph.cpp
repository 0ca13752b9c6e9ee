/*
 * Builds the outline from fractions of the item's width and height and fills it with the current
 * colour, which setColor() changes before asking for a repaint.
 */
#include "TavoGlyph.h"

#include <QPainter>

TavoGlyph::TavoGlyph(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QPainterPath TavoGlyph::path(const QRectF &rect)
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.moveTo(0.5 * w, 0.12 * h);
    outline.lineTo(0.86 * w, 0.8 * h);
    // The control points lie above the ends: at a height of 100 the base runs from 80 up to 66.5
    // in the middle and back to 80.
    outline.cubicTo(0.68 * w, 0.62 * h, 0.32 * w, 0.62 * h, 0.14 * w, 0.8 * h);
    outline.closeSubpath();
    return outline;
}

void TavoGlyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void TavoGlyph::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path(QRectF(0, 0, width(), height())), m_color);
}
