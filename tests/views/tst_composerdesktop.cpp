#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/DesktopSession.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The composer on a real display under the window manager: keys typed as a keyboard sends them, and an
// image pasted from the real clipboard.
class ComposerDesktopTest : public QObject {
    Q_OBJECT
    DesktopSession *desktop = nullptr;
    std::unique_ptr<TestEnvironment> env;
    QProcess probe;
    QByteArray output;
    QJsonObject state;

    // Reads what the probe said so far; keeps its latest state.
    QList<QByteArray> readLines()
    {
        output += probe.readAllStandardOutput();
        QList<QByteArray> lines;
        for (qsizetype end; (end = output.indexOf('\n')) >= 0; output.remove(0, end + 1)) {
            const QByteArray line = output.left(end);
            if (line.startsWith("state "))
                state = QJsonDocument::fromJson(line.mid(6)).object();
            lines << line;
        }
        return lines;
    }

    // The latest state the probe reported.
    QJsonObject current()
    {
        readLines();
        return state;
    }

    bool saw(const QByteArray &wanted)
    {
        return QTest::qWaitFor([&] { return readLines().contains(wanted); }, 20000);
    }

    // The screen point in the middle of the visible item `name`, waiting until it is shown.
    QPoint centreOf(const QString &name)
    {
        QPoint centre;
        QTest::qWaitFor([&] {
            probe.write("where " + name.toUtf8() + "\n");
            for (int tries = 0; tries < 50 && centre.isNull(); ++tries) {
                probe.waitForReadyRead(100);
                for (const QByteArray &line : readLines()) {
                    const QList<QByteArray> words = line.split(' ');
                    if (words.size() == 4 && words[0] == "at" && words[1] == name.toUtf8())
                        centre = QPoint(words[2].toInt(), words[3].toInt());
                    if (words.size() == 3 && words[1] == name.toUtf8())
                        return false;
                }
            }
            return !centre.isNull();
        }, 20000);
        return centre;
    }

    void key(const QString &keys) { desktop->xdotool({"key", "--clearmodifiers", keys}); }

private slots:
    void initTestCase()
    {
        if (!DesktopSession::available() || QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("needs Xvfb, openbox, xdotool and xclip (scripts/setup installs them)");
        desktop = &DesktopSession::shared();
        QVERIFY(desktop->isRunning());
        env = std::make_unique<TestEnvironment>();
        probe.setProcessEnvironment(desktop->environment());
        probe.start(COMPOSER_PROBE);
        QVERIFY(probe.waitForStarted());
        QVERIFY2(saw("ready"), probe.readAllStandardError().constData());
    }

    void cleanupTestCase()
    {
        probe.kill();
        probe.waitForFinished();
    }

    void returnSendsShiftReturnAddsALineAndKeypadEnterSends()
    {
        desktop->xdotool({"type", "--delay", "20", "Hello"});
        key("shift+Return");
        desktop->xdotool({"type", "--delay", "20", "World"});
        QTRY_COMPARE_WITH_TIMEOUT(current().value("text").toString(), QStringLiteral("Hello\nWorld"), 20000);
        QCOMPARE(current().value("messages").toInt(), 0);
        // No model is set up here: each send is answered by a line in the chat.
        key("Return");
        QTRY_COMPARE_WITH_TIMEOUT(current().value("messages").toInt(), 1, 20000);
        key("KP_Enter");
        QTRY_COMPARE_WITH_TIMEOUT(current().value("messages").toInt(), 2, 20000);
        QCOMPARE(state.value("text").toString(), QStringLiteral("Hello\nWorld"));
    }

    void pasteImageTakesThePictureFromTheClipboard()
    {
        QTemporaryDir folder;
        const QString png = folder.filePath("copied.png");
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QVERIFY(image.save(png));
        // xclip serves the picture on the clipboard, in the foreground, until it is ended; it says so once
        // it owns the clipboard.
        QProcess clipboard;
        clipboard.setProcessEnvironment(desktop->environment());
        clipboard.setProcessChannelMode(QProcess::MergedChannels);
        clipboard.start("xclip", {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", png});
        QVERIFY(clipboard.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return clipboard.waitForReadyRead(100) || clipboard.bytesAvailable() > 0; }, 20000));

        const QPoint plus = centreOf("composerPlusButton");
        desktop->click(plus, plus);
        const QPoint paste = centreOf("menuPasteImage");
        QVERIFY(!paste.isNull());
        desktop->click(paste, paste);
        QTRY_COMPARE_WITH_TIMEOUT(current().value("pending").toArray().size(), 1, 20000);
        QCOMPARE(state.value("pending").toArray().first().toString(), QStringLiteral("image"));
        // The entry was chosen with the pointer: the keyboard is still in the message field.
        const QString typed = state.value("text").toString();
        desktop->xdotool({"type", "--delay", "20", " and more"});
        QTRY_COMPARE_WITH_TIMEOUT(current().value("text").toString(), typed + " and more", 20000);
        clipboard.kill();
        clipboard.waitForFinished();
    }
};
OVRI_TEST(ComposerDesktopTest);

#include "tst_composerdesktop.moc"
