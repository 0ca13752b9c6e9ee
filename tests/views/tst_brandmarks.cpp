#include "support/TestMain.h"
#include "views/controls/TavoGlyph.h"

#include <QTest>

// The service's glyph as an outline.
class BrandMarksTest : public QObject {
    Q_OBJECT
private slots:
    void glyphStretchesToItsFrameFromTheOrigin()
    {
        // The rectangle's origin is not added: only its size counts.
        const QPainterPath glyph = TavoGlyph::path(QRectF(30, 40, 100, 50));
        QCOMPARE(glyph.elementCount(), 6);
        const auto point = [&](int i) { return QPointF(glyph.elementAt(i).x, glyph.elementAt(i).y); };
        QCOMPARE(point(0), QPointF(50, 6));  // apex
        QCOMPARE(point(1), QPointF(86, 40)); // lower right
        QCOMPARE(point(2), QPointF(68, 31)); // the base's control points
        QCOMPARE(point(3), QPointF(32, 31));
        QCOMPARE(point(4), QPointF(14, 40)); // lower left
        QCOMPARE(point(5), QPointF(50, 6));  // closed
        // The base bows upwards: its midpoint lies at 0.665 of the height.
        QVERIFY(glyph.contains(QPointF(50, 33)));
        QVERIFY(!glyph.contains(QPointF(50, 34)));
        QCOMPARE(glyph.fillRule(), Qt::WindingFill);
    }
};

OVRI_TEST(BrandMarksTest);
#include "tst_brandmarks.moc"
