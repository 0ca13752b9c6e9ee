#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/DesktopSession.h"

#include <QTest>

// The frameless main window under a real window manager: moved by its background, resized at its edges,
// never smaller than 800 × 600; its own window buttons answer clicks and never start a move; a second launch
// brings the minimised window back.
class WindowManagerTest : public QObject {
    Q_OBJECT
    DesktopSession *desktop = nullptr;
    std::unique_ptr<TestEnvironment> env;
    QProcess program;
    QString window;

private slots:
    void initTestCase()
    {
        if (!DesktopSession::available())
            QSKIP("needs Xvfb, openbox and xdotool (scripts/setup installs them)");
        desktop = &DesktopSession::shared();
        QVERIFY(desktop->isRunning());
        env = std::make_unique<TestEnvironment>();
        program.setProcessEnvironment(desktop->environment());
        program.start(OVRI_PROGRAM);
        QVERIFY(program.waitForStarted());
        window = desktop->windowOf(program.processId());
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE(desktop->geometry(window).size(), QSize(1100, 760));
    }

    void cleanupTestCase()
    {
        program.kill();
        program.waitForFinished();
    }

    void dragOnTheBackgroundMovesTheWindow()
    {
        const QRect before = desktop->geometry(window);
        const QPoint grab = before.topLeft() + QPoint(400, 300);
        QVERIFY(desktop->drag(window, grab, grab + QPoint(100, 80)));
        QTRY_COMPARE(desktop->geometry(window), before.translated(100, 80));
    }

    void dragAtTheCornerResizes()
    {
        const QRect before = desktop->geometry(window);
        const QPoint corner = before.bottomRight() - QPoint(2, 2);
        QVERIFY(desktop->drag(window, corner, corner + QPoint(60, 40)));
        QTRY_COMPARE(desktop->geometry(window), QRect(before.topLeft(), before.size() + QSize(60, 40)));
        // A second resize right after the first one resizes again (and does not move the window).
        QVERIFY(desktop->drag(window, corner + QPoint(60, 40), corner));
        QTRY_COMPARE(desktop->geometry(window), before);
    }

    void neverSmallerThanTheMinimum()
    {
        const QRect before = desktop->geometry(window);
        const QPoint corner = before.bottomRight() - QPoint(2, 2);
        QVERIFY(desktop->drag(window, corner, corner - QPoint(700, 500)));
        QTRY_COMPARE(desktop->geometry(window), QRect(before.topLeft(), QSize(800, 600)));
        // The window manager handles requests in order: once the move that follows the resize is done, the
        // resize has been answered.
        const QPoint elsewhere = before.topLeft() + QPoint(10, 10);
        desktop->xdotool({"windowsize", window, "300", "200", "windowmove", window, QString::number(elsewhere.x()),
                          QString::number(elsewhere.y())});
        QTRY_COMPARE(desktop->geometry(window).topLeft(), elsewhere);
        QCOMPARE(desktop->geometry(window).size(), QSize(800, 600));
    }

    void secondLaunchBringsBackTheMinimisedWindow()
    {
        const QPoint minimiseCentre = desktop->geometry(window).topLeft() + QPoint(45 + 7, 27 + 8);
        desktop->click(minimiseCentre, minimiseCentre); // our own minimise button
        QTRY_VERIFY(!desktop->xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                         .contains(window));
        QProcess second;
        second.setProcessEnvironment(desktop->environment());
        second.start(OVRI_PROGRAM);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(desktop->xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                        .contains(window));
        QTRY_COMPARE(desktop->xdotool({"getactivewindow"}), window);
    }

    void windowButtonsAnswerClicks()
    {
        const QRect before = desktop->geometry(window);
        const QPoint zoomCentre = before.topLeft() + QPoint(65 + 7, 27 + 8);
        desktop->click(zoomCentre, zoomCentre + QPoint(3, 2));
        QTRY_VERIFY(desktop->geometry(window).width() > before.width());
        QCOMPARE(desktop->geometry(window).topLeft(), QPoint(0, 0));
        desktop->click(QPoint(72, 35), QPoint(74, 36)); // maximised: the button is at the screen's corner
        QTRY_COMPARE(desktop->geometry(window), before);
    }
};
OVRI_TEST(WindowManagerTest);

#include "tst_windowmanager.moc"
