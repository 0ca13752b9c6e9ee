/*
 * Runs the desktop application's windows for real: each test builds an OvriDesktopApp on the
 * stack, launches it and inspects the QQuickWindow objects it hands out. Some tests also send
 * mouse events or change the stored theme and watch the windows respond. The theme and the user
 * defaults are shared by the whole process, so the cleanup slots restore and flush them, while
 * windows live no longer than their test's app object.
 */
#include "app/AppearanceSettings.h"
#include "app/ThemeColors.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/window/OvriDesktopApp.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// In a static build the linker would drop the QML plugin, since no C++ code here refers to it;
// this reference keeps it in.
Q_IMPORT_QML_PLUGIN(OvriPlugin)

namespace {
// The window's buttons come right after its first frame.
QQuickItem *item(QQuickWindow *window, const char *name)
{
    QQuickItem *found = nullptr;
    // The assignment is also the condition: while it yields null, qWaitFor keeps processing events
    // and searches again, up to its default time limit.
    QTest::qWaitFor([&] { return (found = window->findChild<QQuickItem *>(name)); });
    Q_ASSERT(found);
    return found;
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    // The shared stores read their folders once per process: this environment lives for every test here.
    TestEnvironment env;

private slots:
    void cleanupTestCase()
    {
        UserDefaults::shared().flush(); // before the environment's folders go
    }

    // Qt Test calls this after each test function, failed ones included. A failed check returns
    // from followsTheStoredTheme() before it sets Dark again, and later tests compare with the
    // dark palette.
    void cleanup()
    {
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Dark);
    }

    void opensFramelessWithItsMinimumSize()
    {
        OvriDesktopApp app;
        QVERIFY(app.launch());
        QQuickWindow *window = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->flags() & Qt::FramelessWindowHint);
        QCOMPARE(window->minimumSize(), QSize(800, 600));
        QCOMPARE(window->maximumSize(), QSize((1 << 24) - 1, (1 << 24) - 1)); // no maximum
        QCOMPARE(window->color(), ThemeColors::dark().backgroundPrimary);
    }

    void windowButtonsSitWhereDesigned()
    {
        OvriDesktopApp app;
        QVERIFY(app.launch());
        QQuickWindow *window = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // 18 px right of the platform's 7 / 27 / 47, 21 px lower in the taller title strip.
        QCOMPARE(item(window, "closeButton")->mapToScene({0, 0}), QPointF(25, 27));
        QCOMPARE(item(window, "minimiseButton")->mapToScene({0, 0}), QPointF(45, 27));
        QCOMPARE(item(window, "zoomButton")->mapToScene({0, 0}), QPointF(65, 27));
        // The zoom button is the rightmost of the three, at 47 + 18 = 65.
        window->resize(1300, 900); // the buttons keep their place
        QCOMPARE(item(window, "zoomButton")->mapToScene({0, 0}), QPointF(65, 27));
    }

    void buttonsZoomAndClose()
    {
        OvriDesktopApp app;
        QVERIFY(app.launch());
        QQuickWindow *window = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // {7, 8} is a point within the button; with the button at (65, 27) the pointer goes to
        // (72, 35) in window coordinates.
        const QPoint zoomCentre = item(window, "zoomButton")->mapToScene({7, 8}).toPoint();
        QVERIFY(!item(window, "closeButton")->property("showsSymbol").toBool());
        QTest::mouseMove(window, zoomCentre); // the pointer over one button shows the symbols of all three
        QTRY_VERIFY(item(window, "closeButton")->property("showsSymbol").toBool());
        QTest::mouseClick(window, Qt::LeftButton, {}, zoomCentre);
        QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        // The same point still hits the button in the maximised window because the buttons don't
        // move with the window's size.
        QTest::mouseClick(window, Qt::LeftButton, {}, zoomCentre);
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);
        QTest::mouseClick(window, Qt::LeftButton, {}, item(window, "closeButton")->mapToScene({7, 8}).toPoint());
        QTRY_VERIFY(!window->isVisible());
    }

    void followsTheStoredTheme()
    {
        OvriDesktopApp app;
        QVERIFY(app.launch());
        QQuickWindow *window = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Light);
        // Compared without waiting, so the colour has to change within the setTheme() call itself.
        QCOMPARE(window->color(), ThemeColors::light().backgroundPrimary);
        app.openModelPage(QUrl("https://example.org/model"));
        QCOMPARE(app.windows().size(), 2);
        // Model pages keep the dark palette whatever the theme.
        QCOMPARE(app.windows().last()->color(), ThemeColors::dark().backgroundPrimary);
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Dark);
        QCOMPARE(window->color(), ThemeColors::dark().backgroundPrimary);
    }

    void modelPagesOpenOncePerAddress()
    {
        OvriDesktopApp app;
        QVERIFY(app.launch());
        const QUrl first("https://example.org/a");
        app.openModelPage(first);
        app.openModelPage(first);
        app.openModelPage(QUrl("https://example.org/b"));
        // The main window, a and b: the repeated address adds none. The list keeps opening order,
        // so index 1 is the page for a.
        QCOMPARE(app.windows().size(), 3);
        QQuickWindow *page = app.windows().at(1);
        QCOMPARE(page->title(), QString("example.org")); // the page's host
        QCOMPARE(page->size(), QSize(920, 720));
        QCOMPARE(page->property("url").toUrl(), first);
        page->close();
        // A closed page may leave the list only once events have run, hence the retry.
        QTRY_COMPARE(app.windows().size(), 2);
        app.openModelPage(first); // closed pages open again
        QCOMPARE(app.windows().size(), 3);
    }

    void secondLaunchBringsBackAClosedMainWindow()
    {
        OvriDesktopApp app;
        QVERIFY(app.launch());
        app.openModelPage(QUrl("https://example.org/a")); // keeps the application running
        QQuickWindow *window = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->close();
        QVERIFY(!window->isVisible());
        app.bringForward();
        QVERIFY(window->isVisible());
        // Still the main window and one page: the hidden window was shown again, not replaced by a
        // new one.
        QCOMPARE(app.windows().size(), 2);
    }

    void windowsEndWithTheApplicationObject()
    {
        // A QPointer turns null when its object is destroyed, so the windows can be checked after
        // the block without touching freed memory. No events run in between, so a deferred
        // deletion would fail here.
        QList<QPointer<QQuickWindow>> windows;
        {
            OvriDesktopApp app;
            QVERIFY(app.launch());
            app.openModelPage(QUrl("https://example.org/a"));
            for (QQuickWindow *window : app.windows())
                windows << window;
        }
        // Without this count an empty list would pass the loop below.
        QCOMPARE(windows.size(), 2);
        for (const QPointer<QQuickWindow> &window : windows)
            QVERIFY(!window);
    }
};
OVRI_TEST(MainWindowTest);

#include "tst_mainwindow.moc"
