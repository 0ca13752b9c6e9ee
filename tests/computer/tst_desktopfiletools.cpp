#include "DesktopCalls.h"
#include "TemporaryHome.h"
#include "computer/DesktopFileTools.h"
#include "support/TestMain.h"

#include <QProcess>

class DesktopFileToolsTest : public QObject {
    Q_OBJECT
private slots:
    void listingShowsSortedEntriesWithSizes()
    {
        TemporaryHome home;
        home.write("b");
        home.write("B", 1024);
        home.write("a", 1023);
        QDir(home.path).mkdir("folder");
        QCOMPARE(call(DesktopTool::list_directory, {{"path", "~"}}).text,
                 "4 items in " + home.path + ":\nB  (1.0 KB)\na  (1023 B)\nb  (0 B)\nfolder/");
        QCOMPARE(call(DesktopTool::list_directory, {{"path", "~/folder"}}).text, home.path + "/folder is empty.");
        QCOMPARE(call(DesktopTool::list_directory, {{"path", "~/a"}}).text, "Not a directory (it's a file): " + home.path + "/a");
        QCOMPARE(call(DesktopTool::list_directory, {{"path", 3}}).text, "missing \"path\"");
    }

    void listingStopsAtFiveHundredLines()
    {
        TemporaryHome home;
        for (int i = 0; i < 501; ++i)
            home.write(QString("f%1").arg(i, 3, 10, QChar('0')));
        const QString text = call(DesktopTool::list_directory, {{"path", home.path}}).text;
        QVERIFY(text.startsWith("501 items in "));
        QVERIFY(text.endsWith("f499  (0 B)\n…and 1 more"));
    }

    void byteStrings()
    {
        QCOMPARE(DesktopFileTools::byteString(512), "512 B");
        QCOMPARE(DesktopFileTools::byteString(1572864), "1.5 MB");
        QCOMPARE(DesktopFileTools::byteString(Q_INT64_C(1) << 52), "4096.0 TB");
    }

    void movingCreatesParentsAndNeverOverwrites()
    {
        TemporaryHome home;
        home.write("a.txt", 3);
        home.write("b.txt");
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/a.txt"}, {"to", "~/b.txt"}}).text,
                 "Something already exists at " + home.path +
                     "/b.txt — refused rather than overwrite it. Pick a different destination or move that aside first.");
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/a.txt"}, {"to", "~/new/sub/a.txt"}}),
                 (DesktopResult{false, "Moved " + home.path + "/a.txt → " + home.path + "/new/sub/a.txt"}));
        QCOMPARE(QFileInfo(home.path + "/new/sub/a.txt").size(), 3);
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/gone"}, {"to", "~/x"}}).text,
                 "Nothing to move — no such path: " + home.path + "/gone");
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/b.txt"}}), (DesktopResult{true, "Already exists: " + home.path + "/b.txt"}));
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/c/d"}}), (DesktopResult{false, "Created folder " + home.path + "/c/d"}));
    }

    void protectedPathsAndLinksIntoThemAreRefused()
    {
        TemporaryHome home;
        home.write("a.txt");
        QVERIFY(QFile::link("/usr/share", home.path + "/shared"));
        QVERIFY(QFile::link("/etc/ovri-missing", home.path + "/dangling"));
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/a.txt"}, {"to", "/usr/x"}}).text, refusal("moving an item", "/usr/x"));
        QCOMPARE(call(DesktopTool::move_item, {{"from", "/usr/bin/env"}, {"to", "/etc/x"}}).text,
                 refusal("moving an item", "/usr/bin/env"));
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/shared/doc"}}).text, refusal("trashing an item", "/usr/share/doc"));
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/dangling/sub"}}).text,
                 refusal("creating a folder", "/etc/ovri-missing/sub"));
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/../.."}}).text.left(40), refusal("creating a folder", "/").left(40));
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "/tmp"}}).text, refusal("trashing an item", "/tmp"));
        QVERIFY(QFile::exists(home.path + "/a.txt"));
    }

    void trashingMovesIntoTheFreedesktopTrash()
    {
        TemporaryHome home; // without a data folder yet: the Trash is made in its place, not in the current folder
        home.write("report.pdf", 10);
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/report.pdf"}}),
                 (DesktopResult{false, "Moved to Trash: " + home.path + "/report.pdf\n(now at " + home.path +
                                           "/.local/share/Trash/files/report.pdf — recoverable from the Trash)"}));
        QVERIFY(!QFile::exists(home.path + "/report.pdf"));
        // An independent reader of the Trash finds it with its original place.
        QProcess trashList;
        trashList.start("trash-list", {});
        QVERIFY(trashList.waitForFinished(60'000));
        QVERIFY2(trashList.readAllStandardOutput().contains((home.path + "/report.pdf").toUtf8()), "not in the Trash");
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/report.pdf"}}).text,
                 "Nothing to trash — no such path: " + home.path + "/report.pdf");
    }
};
OVRI_TEST(DesktopFileToolsTest);

#include "tst_desktopfiletools.moc"
