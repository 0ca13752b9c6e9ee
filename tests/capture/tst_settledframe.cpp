/*
 * Checks when SettledFrame reports a window as settled. A test builds a small QML scene from a
 * string, starts the wait and, once the flag turns true, reads the pixel in the middle of the
 * window to prove that the final state was really drawn. Pictures come from a provider that holds
 * its responses back until deliverAll(), so the test decides how long loading takes.
 */
#include "capture/SettledFrame.h"
#include "support/TestMain.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace {

// A picture that arrives only when the test lets it: a loaded symbol icon on a busy machine.
class HeldPictureResponse : public QQuickImageResponse {
public:
    // Solid red, so a single pixel tells whether the picture was drawn over the white background.
    QQuickTextureFactory *textureFactory() const override
    {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return QQuickTextureFactory::textureFactoryForImage(picture);
    }
    // Until finished() is emitted, the Image that asked for the picture stays in its loading
    // state.
    void deliver() { emit finished(); }
};

class HeldPictures : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse *requestImageResponse(const QString &, const QSize &) override
    {
        auto *response = new HeldPictureResponse;
        pending << response;
        return response;
    }
    void deliverAll()
    {
        // The list is emptied before the loop, so a response is finished once and a request caused
        // by the delivery lands in the fresh list.
        for (HeldPictureResponse *response : std::exchange(pending, {}))
            response->deliver();
    }
    QList<HeldPictureResponse *> pending;
};

} // namespace

// Pictures of views are taken once the window shows everything it is going to show, whatever the time
// that takes.
class SettledFrameTest : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order: the item first, then its window, and last the engine
    // that created the item. show() keeps to this by dropping the old item before the window.
    QQmlEngine m_engine;
    HeldPictures *m_pictures = new HeldPictures; // owned by the engine
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_item;

    void show(const QByteArray &qml)
    {
        m_item.reset();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(100, 100);
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\n" + qml, QUrl("qrc:/scene.qml"));
        m_item.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_item, qPrintable(component.errorString()));
        // The visual parent puts the item into the window but does not own it; m_item still does.
        m_item->setParentItem(m_window->contentItem());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Starts waiting; `settled` turns true once the window has settled.
    void waitForSettling(bool &settled)
    {
        // The flag is captured by reference, so it must live until the wait is over.
        new SettledFrame(m_window.get(), [&settled] { settled = true; },
                         [](const QStringList &pending) { QFAIL(qPrintable(pending.join("; "))); }, 60000);
    }

    QColor middlePixel() const { return m_window->grabWindow().pixelColor(50, 50); }

private slots:
    void initTestCase() { m_engine.addImageProvider("held", m_pictures); }

    void waitsForEveryPictureAndThenShowsIt()
    {
        // The second picture is the harder case: its Image does not exist until the Loader has
        // built it, so its request can come after the wait has begun.
        show("Rectangle { width: 100; height: 100; color: 'white'\n"
             "  Image { anchors.fill: parent; asynchronous: true; source: 'image://held/a' }\n"
             "  Loader { asynchronous: true; sourceComponent: Image { source: 'image://held/b' } } }");
        bool settled = false;
        waitForSettling(settled);
        // Both requests must have arrived first, or deliverAll() would miss one and the window
        // would stay unsettled.
        QTRY_COMPARE(m_pictures->pending.size(), 2);
        // However many frames pass, the window is not settled while a picture is still on its way.
        for (int frame = 0; frame < 5; ++frame) {
            m_window->update();
            QTest::qWait(20);
            QVERIFY(!settled);
        }
        m_pictures->deliverAll();
        QTRY_VERIFY(settled);
        QCOMPARE(middlePixel(), QColor(Qt::red));
    }

    void waitsForAnimationsThatEndButNotForThoseThatNever()
    {
        // The middle is pure blue only at opacity 1; a frame taken during the 400 ms fade would
        // mix in white. The endless rotation turns a small square in the corner, away from the
        // pixel that is read, and waiting for it would time out.
        show("Rectangle { width: 100; height: 100; color: 'white'\n"
             "  Rectangle { anchors.fill: parent; color: 'blue'; opacity: 0\n"
             "    NumberAnimation on opacity { from: 0; to: 1; duration: 400 } }\n"
             "  Rectangle { width: 10; height: 10\n"
             "    RotationAnimation on rotation { from: 0; to: 360; duration: 100; loops: Animation.Infinite } } }");
        bool settled = false;
        waitForSettling(settled);
        QTRY_VERIFY(settled);
        QCOMPARE(middlePixel(), QColor(Qt::blue));
    }
};

OVRI_TEST(SettledFrameTest);
#include "tst_settledframe.moc"
