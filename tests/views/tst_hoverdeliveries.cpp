#include "QmlViewHarness.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/window/HoverDeliveries.h"

#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuick/private/qquickpointerhandler_p_p.h>

// A window whose items change at every frame under a resting pointer, as a transcript does while a reply
// streams in.
class HoverDeliveriesTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void restingPointerOverChangingItemsKeepsOneFramesDeliveries()
    {
        QmlViewHarness harness;
        QQuickItem *root = harness.show(R"(
Item {
    HoverHandler {}
    Rectangle {
        objectName: "moving"
        width: 40; height: 40
        NumberAnimation on x { from: 0; to: 400; duration: 100000 }
        HoverHandler {}
    }
})");
        QVERIFY(root);
        QQuickWindow &window = *harness.window();
        forgetHoverDeliveriesEachFrame(window);
        QTest::mouseMove(&window, {20, 20}); // the pointer comes to rest over both handlers
        const QList<QObject *> &delivered
            = QQuickPointerHandlerPrivate::deviceDeliveryTargets(QPointingDevice::primaryPointingDevice());
        int frames = 0;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; });
        QTRY_VERIFY(frames >= 60);
        QCOMPARE_LE(delivered.size(), 2);
    }
};

OVRI_TEST(HoverDeliveriesTest);
#include "tst_hoverdeliveries.moc"
