/*
 * Checks the symbol table against its resource files, then asks SymbolIconProvider for images
 * directly, without a QML engine, and examines their pixels. Each request id is a symbol name, a
 * slash and a hex colour, with the wanted size passed apart.
 */
#include "app/SymbolIcons.h"
#include "support/TestMain.h"
#include "views/controls/SymbolIconProvider.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {
// Counts the pixels that are drawn, and checks that every drawn pixel has the given colour.
int drawnPixels(const QImage &image, QColor color, bool *allInColour)
{
    int drawn = 0;
    *allInColour = true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            // Pixels with alpha below 255 are skipped, so the soft edges of a shape count neither
            // as drawn nor as off-colour.
            const QColor pixel = argb.pixelColor(x, y);
            if (pixel.alpha() < 255)
                continue;
            ++drawn;
            *allInColour &= pixel.rgb() == color.rgb();
        }
    return drawn;
}
} // namespace

class SymbolIconsTest : public QObject {
    Q_OBJECT
private slots:
    void everySymbolOfTheTableHasItsFile()
    {
        const QStringList symbols = SymbolIcons::symbols();
        // Naming a few symbols keeps the loop below from passing on an empty table.
        for (const char *symbol : {"xmark", "minus", "arrow.up.left.and.arrow.down.right", "arrow.down.right.and.arrow.up.left"})
            QVERIFY2(symbols.contains(symbol), symbol);
        for (const QString &symbol : symbols)
            QVERIFY2(QFile::exists(SymbolIcons::resourcePath(symbol)), qPrintable(symbol));
        QCOMPARE(SymbolIcons::resourcePath("no.such.symbol"), QString());
    }

    void drawsInTheAskedColourAndSize()
    {
        SymbolIconProvider provider;
        QSize size;
        const QImage image = provider.requestImage("xmark/E7000B", &size, QSize(32, 32));
        QCOMPARE(size, QSize(32, 32));
        QCOMPARE(image.size(), QSize(32, 32));
        bool allInColour = false;
        QVERIFY(drawnPixels(image, QColor(0xE7, 0x00, 0x0B), &allInColour) > 20);
        QVERIFY(allInColour);
    }

    void translucentColourDrawsTranslucent()
    {
        SymbolIconProvider provider;
        // The colour's alpha comes first: 80 in hex is 128 of 255, so the strongest pixel must
        // land between 100 and 140. The size pointer may be null.
        const QImage image = provider.requestImage("minus/80FFFFFF", nullptr, QSize(24, 24));
        int maxAlpha = 0;
        // Row 12 is the middle of the 24-pixel image, where the minus has its bar; taking the
        // maximum ignores the empty ends.
        for (int x = 0; x < 24; ++x)
            maxAlpha = qMax(maxAlpha, image.pixelColor(x, 12).alpha());
        QVERIFY(maxAlpha > 100 && maxAlpha < 140);
    }

    void unknownSymbolDrawsNothing()
    {
        SymbolIconProvider provider;
        const QImage image = provider.requestImage("no.such.symbol/FFFFFF", nullptr, QSize(16, 16));
        bool allInColour = false;
        QCOMPARE(drawnPixels(image, Qt::white, &allInColour), 0);
    }
};
OVRI_TEST(SymbolIconsTest);

#include "tst_symbolicons.moc"
