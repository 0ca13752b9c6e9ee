/*
 * Checks which face a font request ends up with, first by the name mapping alone and then by what
 * a separate process gets from a folder of font files. For the second part, runProbe fills a
 * temporary folder with the shipped files, lets the test remove or spoil some, and sorts the
 * probe's output into answers and messages. Fonts are registered per process, so a new probe for
 * each test keeps one test's faces from hiding a file missing in another.
 */
#include "app/AppFont.h"
#include "app/AppFonts.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An answer holds the family first and the weight, as text, last. The tests use first() and last()
// on it for that reason.
struct ProbeRun {
    QStringList messages;              // lines other than the probe's own
    QHash<QString, QStringList> fonts; // request → family, weight
};

// Copies the shipped faces into a folder, lets `change` remove or spoil some, and runs the probe on it.
ProbeRun runProbe(const std::function<void(const QString &folder)> &change)
{
    QTemporaryDir folder;
    for (const AppFonts::FontFile &font : AppFonts::files()) {
        // A copy of a resource is read-only like the resource itself; the test changes its copies.
        const QString copy = folder.filePath(font.file + ".ttf");
        QFile::copy(AppFonts::resourceFolder() + '/' + font.file + ".ttf", copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Has to come after the copying, which would otherwise bring removed files back, and before
    // the probe starts.
    change(folder.path());

    QProcess probe;
    probe.start(FONT_PROBE, {folder.path()});
    // The result is not looked at: a probe that fails to start leaves both parts of the run empty.
    // An empty message list therefore proves something only together with a check on the fonts.
    probe.waitForFinished(30000);
    ProbeRun run;
    // A line such as "sans-bold|IBM Plex Sans|700" has three fields and is stored under
    // "sans-bold". A line with another number of fields is kept whole as a message. Only standard
    // output is read.
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('|');
        if (fields.size() == 3)
            run.fonts.insert(fields[0], fields.mid(1));
        else
            run.messages << line;
    }
    return run;
}
} // namespace

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    // The suffixes are the fonts' own short forms, such as SmBld and Medm, and the regular face
    // has none. Weights without a face of their own take a neighbour: 800 and 900 give Bold, while
    // 300 and 100 give the regular name.
    void postScriptNames_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("name");
        QTest::newRow("mono semibold") << "IBMPlexMono" << int(QFont::DemiBold) << "IBMPlexMono-SmBld";
        QTest::newRow("mono heavy") << "IBMPlexMono" << int(QFont::ExtraBold) << "IBMPlexMono-Bold";
        QTest::newRow("mono black") << "IBMPlexMono" << int(QFont::Black) << "IBMPlexMono-Bold";
        QTest::newRow("mono light") << "IBMPlexMono" << int(QFont::Light) << "IBMPlexMono";
        QTest::newRow("sans thin") << "IBMPlexSans" << int(QFont::Thin) << "IBMPlexSans";
        QTest::newRow("sans regular") << "IBMPlexSans" << int(QFont::Normal) << "IBMPlexSans";
        QTest::newRow("sans medium") << "IBMPlexSans" << int(QFont::Medium) << "IBMPlexSans-Medm";
        QTest::newRow("sans bold") << "IBMPlexSans" << int(QFont::Bold) << "IBMPlexSans-Bold";
    }
    void postScriptNames()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(QString, name);
        QCOMPARE(AppFont::postScriptName(family, QFont::Weight(weight)), name);
    }

    void everyShippedFileHoldsTheFaceOfItsTable()
    {
        // Changes nothing, so this run shows the complete set of files.
        const ProbeRun run = runProbe([](const QString &) {});
        QCOMPARE(run.messages, QStringList()); // registering twice prints nothing
        QCOMPARE(run.fonts["sans-bold"], (QStringList{"IBM Plex Sans", "700"}));
        QCOMPARE(run.fonts["sans-regular"], (QStringList{"IBM Plex Sans", "400"}));
        QCOMPARE(run.fonts["mono-semibold"], (QStringList{"IBM Plex Mono", "600"}));
        QCOMPARE(run.fonts["mono-medium"], (QStringList{"IBM Plex Mono", "500"}));
        // The editor font takes the regular face for the heavier weights.
        QCOMPARE(run.fonts["editor-heavy"], (QStringList{"IBM Plex Sans", "400"}));
        QCOMPARE(run.fonts["editor-medium"], (QStringList{"IBM Plex Sans", "500"}));
    }

    // Removes one file only: the bold request must then get another family, while the regular face
    // of the same family is still found.
    void missingFileIsSkippedSilentlyAndFallsBack()
    {
        const ProbeRun run = runProbe([](const QString &folder) { QFile::remove(folder + "/IBMPlexSans-Bold.ttf"); });
        QCOMPARE(run.messages, QStringList());
        QVERIFY(run.fonts["sans-bold"].first() != "IBM Plex Sans");
        QCOMPARE(run.fonts["sans-bold"].last(), "700"); // the system font at the weight asked for
        QCOMPARE(run.fonts["sans-regular"].first(), "IBM Plex Sans");
    }

    // Unlike a missing file, one that is there but can't be loaded is reported, in a single line
    // that names it without its extension.
    void brokenFileIsReportedAndFallsBack()
    {
        const ProbeRun run = runProbe([](const QString &folder) {
            QFile broken(folder + "/IBMPlexMono-SemiBold.ttf");
            // Truncating leaves just the few bytes written below. A failed check in here leaves
            // only this lambda, not the test.
            QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write("not a font");
        });
        QCOMPARE(run.messages,
                 QStringList{"AppFonts: failed to register IBMPlexMono-SemiBold: the file is not a font that can be loaded"});
        QVERIFY(run.fonts["mono-semibold"].first() != "IBM Plex Mono");
        QCOMPARE(run.fonts["mono-semibold"].last(), "600");
        QCOMPARE(run.fonts["mono-medium"].first(), "IBM Plex Mono"); // the other files still registered
    }

    void noFilesPrintNothing()
    {
        const ProbeRun run = runProbe([](const QString &folder) {
            for (const QString &file : QDir(folder).entryList(QDir::Files))
                QFile::remove(folder + '/' + file);
        });
        QCOMPARE(run.messages, QStringList());
        // All six requests, the same ones checked with the full set, still get an answer when no
        // file is left.
        QCOMPARE(run.fonts.size(), 6);
    }
};
OVRI_TEST(FontsTest);

#include "tst_fonts.moc"
