#pragma once

#include <QQuickImageProvider>

// Draws what covers the corners of a rounded card, for `image://cornercover/<corner radius>/<colour>`
// (hexadecimal without "#", RRGGBB or AARRGGBB): the colour outside a rounded square of that radius,
// clear inside it, with one middle row and column, so a BorderImage with borders of the radius stretches
// it over a card of any size and covers exactly what lies outside the card's rounded corners.
class CornerCoverImageProvider : public QQuickImageProvider {
public:
    CornerCoverImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
