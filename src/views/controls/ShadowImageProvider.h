#pragma once

#include <QQuickImageProvider>

// Draws the soft shadow of a rounded card as a small nine-slice image for
// `image://shadow/<corner radius>/<blur radius>/<colour>`, where the colour is hexadecimal without "#"
// (RRGGBB or AARRGGBB). The blur reaches `blur` pixels past the shape's edge and as far into it; the
// shape sits that far inside the image on every side and its middle row and column are one pixel each,
// so a BorderImage stretches the image to any card size with borders of `2 * blur + corner radius`.
// `image://shadow/<corner radius>/<blur radius>/<colour>/<dx>/<dy>` is the shadow of a card that it is
// moved from by (dx, dy), at most `blur` each way, with the card's own shape left clear, to be drawn over
// the card.
class ShadowImageProvider : public QQuickImageProvider {
public:
    ShadowImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
