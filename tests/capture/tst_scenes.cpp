#include "support/TestMain.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Scenes of scripts/screenshot, run through the capture program as a reviewer runs them.
class ScenesTest : public QObject {
    Q_OBJECT
private slots:
    // The scenes that once came out without their state: the composer's menu never opened, the share sheet
    // had no chat. Each now shows its state or the capture fails.
    void scenesShowTheStateTheyName_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("composer") << "composer";
        QTest::newRow("share") << "share";
    }

    void scenesShowTheStateTheyName()
    {
        QFETCH(QString, scene);
        QTemporaryDir home;
        QProcess capture;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(folder, home.filePath(folder));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        capture.setProcessEnvironment(environment);
        capture.start(OVRI_CAPTURE, {"--scene", scene, "--out", home.filePath("out")});
        QVERIFY(capture.waitForFinished(120000));
        QVERIFY2(capture.exitCode() == 0, capture.readAllStandardError().constData());
        if (scene == "composer") {
            // The menu's picture differs from the empty composer's.
            const QDir out(home.filePath("out"));
            QVERIFY(QImage(out.filePath("composer-dark-menu.png")) != QImage(out.filePath("composer-dark-empty.png")));
        }
    }
};

OVRI_TEST(ScenesTest);
#include "tst_scenes.moc"
