#include "app/ThemeColors.h"
#include "providers/BrandLogoLoader.h"
#include "providers/ProviderBrand.h"
#include "support/TestMain.h"
#include "views/controls/SymbolIconProvider.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

namespace {

constexpr int logoSize = 48;
constexpr int cellWidth = 132;
constexpr int cellHeight = 84;
constexpr int columns = 7;

// Draws a brand as the logo views do: the Tavo mark, else the shipped logo fitted with an 8 % inset,
// else the fallback symbol at 55 % of the size in the brand colour. False when nothing could be drawn.
bool drawBrand(QPainter &painter, ProviderBrand brand, LogoColorScheme scheme, const QRectF &square)
{
    if (brand == ProviderBrand::tavo) {
        QSvgRenderer mark(BrandLogoLoader::shared().filePath(QStringLiteral("tavo-mark")));
        mark.render(&painter, square);
        return mark.isValid();
    }
    if (const auto name = logoAssetName(brand, scheme)) {
        const QString path = BrandLogoLoader::shared().filePath(*name);
        if (!path.isEmpty() && !BrandLogoLoader::shared().image(*name).isNull()) {
            QSvgRenderer logo(path);
            const qreal inset = square.width() * 0.08;
            const QRectF inner = square.adjusted(inset, inset, -inset, -inset);
            QSizeF fitted = QSizeF(logo.defaultSize()).scaled(inner.size(), Qt::KeepAspectRatio);
            logo.render(&painter, QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted));
            return logo.isValid();
        }
    }
    const int side = qRound(square.width() * 0.55);
    QSize drawnSize;
    const QImage symbol = SymbolIconProvider().requestImage(
        fallbackIcon(brand) + '/' + accentColor(brand).name(QColor::HexRgb).mid(1), &drawnSize, QSize(side, side));
    painter.drawImage(QRectF(square.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol);
    return !symbol.isNull();
}

// One row band of the sheet: every brand on the palette's background, its company name below.
QImage sheet(const ThemeColors &palette, LogoColorScheme scheme, QList<ProviderBrand> &blank)
{
    const int rows = (int(allProviderBrands().size()) + columns - 1) / columns;
    QImage image(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.backgroundPrimary);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int i = 0; i < allProviderBrands().size(); ++i) {
        const ProviderBrand brand = allProviderBrands().at(i);
        const QRect cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
        const QRectF square(cell.center().x() - logoSize / 2.0, cell.top() + 8, logoSize, logoSize);
        drawBrand(painter, brand, scheme, square);
        const QImage drawn = image.copy(square.toRect());
        bool marked = false;
        for (int y = 0; y < drawn.height() && !marked; ++y)
            for (int x = 0; x < drawn.width() && !marked; ++x)
                marked = drawn.pixelColor(x, y) != palette.backgroundPrimary;
        if (!marked)
            blank.append(brand);
        painter.setPen(palette.textSecondary);
        painter.drawText(QRect(cell.left(), cell.top() + 60, cell.width(), 20), Qt::AlignCenter, companyName(brand));
    }
    return image;
}

} // namespace

class BrandLogosTest : public QObject {
    Q_OBJECT
private slots:
    // Every brand draws its logo or its fallback symbol on both palettes. The sheet is kept as
    // brand-logos.png in the test build folder for a look.
    void everyBrandDrawsOnBothPalettes()
    {
        QList<ProviderBrand> blankOnDark, blankOnLight;
        const QImage dark = sheet(ThemeColors::dark(), LogoColorScheme::dark, blankOnDark);
        const QImage light = sheet(ThemeColors::light(), LogoColorScheme::light, blankOnLight);
        QVERIFY(blankOnDark.isEmpty());
        QVERIFY(blankOnLight.isEmpty());

        QImage both(dark.width(), dark.height() + light.height(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&both);
        painter.drawImage(0, 0, dark);
        painter.drawImage(0, dark.height(), light);
        painter.end();
        QVERIFY(both.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/brand-logos.png")));
    }
};
OVRI_TEST(BrandLogosTest);

#include "tst_brandlogos.moc"
