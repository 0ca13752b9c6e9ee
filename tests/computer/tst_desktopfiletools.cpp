/*
 * Drives the desktop file tools (listing, moving, creating folders, trashing) against real folders
 * and compares what they answer with what is then on disk. Tests that touch the disk first build
 * their own temporary folders, pass JSON arguments through call() or to a child process, and
 * compare the returned text, often with its error flag. The disk state is then read back through
 * Qt, or through the separate trash-list program, so a correct message alone is not enough. Tests
 * that need a second file system, a small disk or another user's folder skip themselves where the
 * machine offers none.
 */
#include "DesktopCalls.h"
#include "TemporaryHome.h"
#include "computer/DesktopFileTools.h"
#include "computer/DesktopPaths.h"
#include "computer/DesktopTool.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QStorageInfo>
#include <unistd.h>

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot without that ending. A failed QCOMPARE or QVERIFY returns from the slot at once, so
// cleanup has to sit in destructors such as QTemporaryDir's, never in closing statements.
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
        // Names sort by character code, so "B" comes before "a". The two sizes sit on either side
        // of the unit change: 1023 stays in bytes and 1024 becomes 1.0 KB. A folder gets a slash
        // in place of a size.
        QCOMPARE(call(DesktopTool::list_directory, {{"path", "~"}}).text,
                 "4 items in " + home.path + ":\nB  (1.0 KB)\na  (1023 B)\nb  (0 B)\nfolder/");
        QCOMPARE(call(DesktopTool::list_directory, {{"path", "~/folder"}}).text, home.path + "/folder is empty.");
        QCOMPARE(call(DesktopTool::list_directory, {{"path", "~/a"}}).text, "Not a directory (it's a file): " + home.path + "/a");
        // A path of the wrong JSON type counts as missing; the number 3 is not turned into a
        // folder called "3".
        QCOMPARE(call(DesktopTool::list_directory, {{"path", 3}}).text, "missing \"path\"");
    }

    void listingStopsAtFiveHundredLines()
    {
        TemporaryHome home;
        // The padding to three digits makes name order equal number order, f000 to f500. Without
        // it f10 would sort before f2, and the last line shown could not be predicted from the
        // count.
        for (int i = 0; i < 501; ++i)
            home.write(QString("f%1").arg(i, 3, 10, QChar('0')));
        const QString text = call(DesktopTool::list_directory, {{"path", home.path}}).text;
        // The heading counts every entry, including the one cut from the list. With 501 files,
        // f499 is the 500th and last line shown, and f500 is the "1 more".
        QVERIFY(text.startsWith("501 items in "));
        QVERIFY(text.endsWith("f499  (0 B)\n…and 1 more"));
    }

    void decomposedNamesAreListedAndMovedAsTheyAreOnDisk()
    {
        // A name written decomposed, as archives and other systems write it: "e" and a combining accent.
        const QString decomposed = QString("cafe") + QChar(0x0301);
        TemporaryHome home;
        home.write(decomposed + "/menu.txt", 5);
        home.write("cafez", 2);
        // Sorted by its composed form ("é" after "z"), shown and looked at as written.
        const QString listing = call(DesktopTool::list_directory, {{"path", "~"}}).text;
        QCOMPARE(listing, "2 items in " + home.path + ":\ncafez  (2 B)\n" + decomposed + "/");
        // The name moved is taken from the listing itself: section() picks the third line and
        // chopped(1) drops the slash that marks a folder. This shows that a name can go from one
        // tool's answer straight into another call.
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/" + listing.section('\n', 2).chopped(1)}, {"to", "~/Kept"}}),
                 (DesktopResult{false, "Moved " + home.path + "/" + decomposed + " → " + home.path + "/Kept"}));
        QCOMPARE(QFileInfo(home.path + "/Kept/menu.txt").size(), 5);
    }

    // A plain rename cannot cross file systems, so here the move has to copy the content and then
    // remove the source. Both a folder tree and a single file go through it.
    void foldersAndFilesMoveToAnotherFileSystem()
    {
        TemporaryHome home("/dev/shm/ovri-home-XXXXXX"); // in memory
        QTemporaryDir disk("/tmp/ovri-disk-XXXXXX");
        // The validity check comes first because /dev/shm may be absent or not writable. Equal
        // devices would let a rename succeed, and the test would pass without reaching the copying
        // it is for.
        if (!home.dir.isValid() || QStorageInfo(home.path).device() == QStorageInfo(disk.path()).device())
            QSKIP("/dev/shm and /tmp are not two file systems here, so there is nothing to move across");
        // Answers name paths with their links resolved, so the expected text must start from the
        // resolved folder too, in case /tmp is itself a link.
        const QString target = QDir(disk.path()).canonicalPath();
        home.write("Album/photos/one.jpg", 2048);
        home.write("notes.txt", 3);
        // The link's target is relative to Album, so it stays valid when the whole folder moves.
        QVERIFY(QFile::link("photos/one.jpg", home.path + "/Album/cover"));

        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/Album"}, {"to", target + "/Album"}}),
                 (DesktopResult{false, "Moved " + home.path + "/Album → " + target + "/Album"}));
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/notes.txt"}, {"to", target + "/notes.txt"}}),
                 (DesktopResult{false, "Moved " + home.path + "/notes.txt → " + target + "/notes.txt"}));
        QVERIFY(!QFileInfo::exists(home.path + "/Album"));
        QVERIFY(!QFileInfo::exists(home.path + "/notes.txt"));
        QCOMPARE(QFileInfo(target + "/Album/photos/one.jpg").size(), 2048);
        // symLinkTarget() gives an absolute path worked out from where the link now lies. A link
        // left pointing into the old home would show that path here instead.
        QCOMPARE(QFileInfo(target + "/Album/cover").symLinkTarget(), target + "/Album/photos/one.jpg");
        QCOMPARE(QFileInfo(target + "/notes.txt").size(), 3);
    }

    void aMoveThatFailsHalfWayLeavesTheSourceWhole()
    {
        if (const auto whyNot = SmallDisk::unavailableReason())
            QSKIP(qPrintable("A small disk cannot be made here: " + *whyNot));
        QTemporaryDir source("/tmp/ovri-move-XXXXXX");
        QTemporaryDir mountPoint("/tmp/ovri-small-disk-XXXXXX");
        const QString album = source.path() + "/Album";
        QVERIFY(QDir().mkpath(album));
        // Each file is 40 × 1024 = 40960 bytes, 81920 together. Different fill letters let the
        // later comparison tell the two files apart.
        const QByteArray first(40 * 1024, 'a'), second(40 * 1024, 'b'); // the second fits only in part
        for (const auto &[name, content] : {std::pair{"1.raw", first}, {"2.raw", second}}) {
            QFile file(album + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A short write would leave a smaller source and weaken the test. Each QFile closes at
            // the end of its loop turn, so the content is flushed before the child starts.
            QCOMPARE(file.write(content), content.size());
        }

        QProcess child;
        // The move runs in a child process that gets the source and the destination as arguments
        // and reports through its output.
        SmallDisk::start(child, mountPoint.path(), 64, MOVE_ITEM_CHILD, {album, mountPoint.path() + "/Album"});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
        // Both output streams are joined and compared whole, so an unexpected warning fails the
        // test as well. The second line of the answer shows that the partial copy was removed from
        // the destination.
        QCOMPARE(output, "error: Couldn't move it: No space left on device\nleft at the destination: nothing\n");
        // The full bytes are compared, not just the sizes. A move that deleted each source file as
        // soon as its copy was done would lose one here.
        for (const auto &[name, content] : {std::pair{"1.raw", first}, {"2.raw", second}}) {
            QFile file(album + '/' + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }

    void byteStrings()
    {
        QCOMPARE(DesktopFileTools::byteString(512), "512 B");
        // 1572864 is 1.5 × 1024 × 1024, so the units step by 1024 and one decimal is kept.
        QCOMPARE(DesktopFileTools::byteString(1572864), "1.5 MB");
        // 2^52 bytes divided by 2^40 is 4096, so TB is the last unit and larger values just grow
        // in it. The 64-bit constant is needed because shifting a plain int by 52 is undefined.
        QCOMPARE(DesktopFileTools::byteString(Q_INT64_C(1) << 52), "4096.0 TB");
    }

    void movingCreatesParentsAndNeverOverwrites()
    {
        TemporaryHome home;
        home.write("a.txt", 3);
        home.write("b.txt");
        // Even an empty file at the destination blocks the move. The next call moves the same
        // a.txt, which works only if this refusal left it in place.
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/a.txt"}, {"to", "~/b.txt"}}).text,
                 "Something already exists at " + home.path +
                     "/b.txt — refused rather than overwrite it. Pick a different destination or move that aside first.");
        // Neither "new" nor "sub" exists yet; the move makes both before placing the file.
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/a.txt"}, {"to", "~/new/sub/a.txt"}}),
                 (DesktopResult{false, "Moved " + home.path + "/a.txt → " + home.path + "/new/sub/a.txt"}));
        QCOMPARE(QFileInfo(home.path + "/new/sub/a.txt").size(), 3);
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/gone"}, {"to", "~/x"}}).text,
                 "Nothing to move — no such path: " + home.path + "/gone");
        // Anything at the path counts as existing, here a regular file, and the answer is an error
        // and not a silent success.
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/b.txt"}}), (DesktopResult{true, "Already exists: " + home.path + "/b.txt"}));
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/c/d"}}), (DesktopResult{false, "Created folder " + home.path + "/c/d"}));
    }

    // A folder made through a link is confirmed where the link leads, which is where it is made.
    void aFolderThroughALinkIsConfirmedWhereItIsMade()
    {
        TemporaryHome home;
        QVERIFY(QDir(home.path).mkpath("elsewhere/inside"));
        QVERIFY(QFile::link(home.path + "/elsewhere/inside", home.path + "/shortcut"));
        const QJsonObject arguments{{"path", "~/shortcut/new"}};
        // The summary is asked for before the folder exists, so the link has to be resolved in the
        // part of the path that is there, with the missing "new" added after it. The call below
        // uses the same arguments, which ties what the user confirms to what is done.
        QCOMPARE(DesktopTools::confirmationSummary(DesktopTool::create_folder, arguments),
                 "Create folder " + home.path + "/elsewhere/inside/new");
        QCOMPARE(call(DesktopTool::create_folder, arguments),
                 (DesktopResult{false, "Created folder " + home.path + "/elsewhere/inside/new"}));
        QVERIFY(QFileInfo(home.path + "/elsewhere/inside/new").isDir());
    }

    void protectedPathsAndLinksIntoThemAreRefused()
    {
        TemporaryHome home;
        home.write("a.txt");
        QVERIFY(QFile::link("/usr/share", home.path + "/shared"));
        // The link's target does not exist, so a check that resolved only existing paths would
        // miss that it leads into /etc.
        QVERIFY(QFile::link("/etc/ovri-missing", home.path + "/dangling"));
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/a.txt"}, {"to", "/usr/x"}}).text, refusal("moving an item", "/usr/x"));
        // Both ends are protected, and the refusal names the source, so the source is judged
        // first.
        QCOMPARE(call(DesktopTool::move_item, {{"from", "/usr/bin/env"}, {"to", "/etc/x"}}).text,
                 refusal("moving an item", "/usr/bin/env"));
        // The refusal names the resolved path: "~/shared/doc" looks like part of the home but is
        // judged as /usr/share/doc.
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/shared/doc"}}).text, refusal("trashing an item", "/usr/share/doc"));
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/dangling/sub"}}).text,
                 refusal("creating a folder", "/etc/ovri-missing/sub"));
        // Two steps up from the home are expected to reach the root, so ".." must be worked out
        // before the path is judged. Only the first 40 characters of the refusal are compared.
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
        // The program inherits this process's environment and looks for the Trash through it.
        // Where trash-list is not installed, the wait below returns false and the test fails; it
        // does not skip.
        trashList.start("trash-list", {});
        QVERIFY(trashList.waitForFinished(60'000));
        QVERIFY2(trashList.readAllStandardOutput().contains((home.path + "/report.pdf").toUtf8()), "not in the Trash");
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/report.pdf"}}).text,
                 "Nothing to trash — no such path: " + home.path + "/report.pdf");
    }

    void trashingALinkTrashesTheLinkItNamesAndConfirms()
    {
        TemporaryHome home;
        home.write("Projects/plan.txt", 4);
        QVERIFY(QDir(home.path).mkdir("Desktop"));
        // A relative target counts from the link's own folder, so "../Projects" in Desktop leads
        // to the home's Projects.
        QVERIFY(QFile::link("../Projects", home.path + "/Desktop/Projects"));
        const QJsonObject arguments{{"path", "~/Desktop/Projects"}};
        // The path given resolves to Projects, so a summary built from the resolved path alone
        // would name the real folder. It has to name the link and say where it leads.
        QCOMPARE(DesktopTools::confirmationSummary(DesktopTool::trash_item, arguments),
                 "Move to Trash: " + home.path + "/Desktop/Projects — a link to " + home.path +
                     "/Projects; only the link is trashed");
        QCOMPARE(call(DesktopTool::trash_item, arguments),
                 (DesktopResult{false, "Moved to Trash: " + home.path + "/Desktop/Projects\n(now at " + home.path +
                                           "/.local/share/Trash/files/Projects — recoverable from the Trash)"}));
        // The link is in the Trash as a link; the folder it led to and all it holds stay in place.
        QVERIFY(!DesktopPaths::isOccupied(home.path + "/Desktop/Projects"));
        // Moved to the Trash, the relative link no longer leads to anything, so an existence check
        // that follows links would report nothing here. isSymLink() looks at the link itself.
        QVERIFY(QFileInfo(home.path + "/.local/share/Trash/files/Projects").isSymLink());
        QCOMPARE(QFileInfo(home.path + "/Projects/plan.txt").size(), 4);
        QProcess trashList;
        trashList.start("trash-list", {});
        QVERIFY(trashList.waitForFinished(60'000));
        const QStringList trashed = QString::fromUtf8(trashList.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Exactly one entry shows that the folder's content was not trashed along with the link.
        QCOMPARE(trashed.size(), 1);
        QVERIFY2(trashed.first().endsWith(" " + home.path + "/Desktop/Projects"), qPrintable(trashed.first()));
        // Whatever is not a link is named as it will be trashed.
        QCOMPARE(DesktopTools::confirmationSummary(DesktopTool::trash_item, {{"path", "~/Desktop/../Projects/plan.txt"}}),
                 "Move to Trash: " + home.path + "/Projects/plan.txt");
    }

    // A link goes to the Trash of its own folder's disk as the link itself, whether it leads to another disk or
    // nowhere; nothing is made on the disk it leads to.
    void linksToAnotherDiskOrToNothingAreTrashedAsLinks()
    {
        TemporaryHome home;
        QTemporaryDir elsewhere("/dev/shm/ovri-disk-XXXXXX"); // in memory
        const QStorageInfo otherDisk(elsewhere.path());
        if (!elsewhere.isValid() || otherDisk.device() == QStorageInfo(home.path).device())
            QSKIP("/dev/shm is not a file system of its own here, so no link can lead to another one");
        // The freedesktop layout keeps a user's Trash on another disk in .Trash-<uid> at the top
        // of that disk. This is where a folder would appear if the link were followed.
        const QString otherTrash = QDir(otherDisk.rootPath()).filePath(".Trash-" + QString::number(::getuid()));
        // The user running the test may already have a Trash there, so the later check reports one
        // only if it was absent before.
        const bool otherTrashWasThere = QFileInfo::exists(otherTrash);
        QVERIFY(QFile::link(elsewhere.path(), home.path + "/Elsewhere"));
        // Nothing is ever made at "gone", so this link leads nowhere from the start.
        QVERIFY(QFile::link(home.path + "/gone", home.path + "/Nowhere"));

        for (const QString name : {"Elsewhere", "Nowhere"}) {
            QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/" + name}}),
                     (DesktopResult{false, "Moved to Trash: " + home.path + "/" + name + "\n(now at " + home.path +
                                               "/.local/share/Trash/files/" + name + " — recoverable from the Trash)"}));
            QVERIFY(QFileInfo(home.path + "/.local/share/Trash/files/" + name).isSymLink());
            QVERIFY(!DesktopPaths::isOccupied(home.path + "/" + name));
        }
        QVERIFY(QFileInfo(elsewhere.path()).isDir());
        QVERIFY(otherTrashWasThere || !QFileInfo::exists(otherTrash));
        // An independent reader of the Trash finds both with their original places.
        QProcess trashList;
        trashList.start("trash-list", {});
        QVERIFY(trashList.waitForFinished(60'000));
        const QString listed = QString::fromUtf8(trashList.readAllStandardOutput());
        for (const QString name : {"Elsewhere", "Nowhere"})
            QVERIFY2(listed.contains(" " + home.path + "/" + name + "\n"), qPrintable(listed));
    }

    // The user's own Trash is used as they keep it, a link to a folder of theirs on the same disk included;
    // a Trash that is not theirs, or not there, is refused with what is wrong with it.
    void theHomeTrashIsUsedAsTheUserKeepsIt_data()
    {
        QTest::addColumn<QString>("kept");    // what the home's ~/.local/share/Trash is
        QTest::addColumn<QString>("refusal"); // after "Couldn't trash it: ", "~" the home; empty: trashed
        QTest::newRow("relative link") << "relative link" << "";
        QTest::newRow("absolute link") << "absolute link" << "";
        QTest::newRow("data folder a link") << "data folder a link" << "";
        QTest::newRow("another user's folder") << "another user's folder"
                                               << "the folder ~/.local/share/Trash belongs to another user";
        QTest::newRow("link to nothing") << "link to nothing"
                                         << "the folder ~/.local/share/Trash is a link that leads nowhere: No such file or directory";
        QTest::newRow("a file") << "a file" << "~/.local/share/Trash is not a folder";
    }
    void theHomeTrashIsUsedAsTheUserKeepsIt()
    {
        QFETCH(QString, kept);
        // This local hides the refusal() helper that other tests call, so the helper cannot be
        // used inside this function.
        QFETCH(QString, refusal);
        TemporaryHome home;
        const QString trash = home.path + "/.local/share/Trash";
        QVERIFY(QDir(home.path).mkpath(".local/share"));
        // Kept/Trash is the real folder behind the three rows that expect success, which is why
        // the last checks look there.
        QVERIFY(QDir(home.path).mkpath("Kept/Trash"));
        if (kept == "relative link") {
            QVERIFY(QFile::link("../../Kept/Trash", trash));
        } else if (kept == "absolute link") {
            QVERIFY(QFile::link(home.path + "/Kept/Trash", trash));
        } else if (kept == "data folder a link") {
            // The folder just made has to go first, since a link cannot be created over an
            // existing name. With the link in place, .local/share/Trash is Kept/Trash.
            QVERIFY(QDir(home.path + "/.local/share").removeRecursively());
            QVERIFY(QFile::link(home.path + "/Kept", home.path + "/.local/share"));
        } else if (kept == "another user's folder") {
            // The folder the home lies in where that is someone else's; one given away where this is root.
            QString foreign = QFileInfo(home.path).path();
            // Root owns the usual parent folders and may change owners, so it gives a folder away
            // instead. Any other user relies on the parent of the home, and skips if that is their
            // own too.
            if (::getuid() == 0) {
                foreign = home.path + "/Kept/Trash";
                QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
            }
            if (QFileInfo(foreign).ownerId() == ::getuid())
                QSKIP("no folder of another user lies beside the home here");
            QVERIFY(QFile::link(foreign, trash));
        } else if (kept == "link to nothing") {
            QVERIFY(QFile::link(home.path + "/gone", trash));
        } else {
            home.write(".local/share/Trash");
        }
        home.write("notes.txt", 3);
        const DesktopResult result = call(DesktopTool::trash_item, {{"path", "~/notes.txt"}});
        if (!refusal.isEmpty()) {
            // An empty refusal column means the row expects success. Otherwise "~" is replaced by
            // this run's home in a copy of the expected text, and the file must still be in place
            // with its 3 bytes.
            QCOMPARE(result, (DesktopResult{true, "Couldn't trash it: " + QString(refusal).replace("~", home.path)}));
            QCOMPARE(QFileInfo(home.path + "/notes.txt").size(), 3);
            return;
        }
        // The answer names the Trash by its usual path even when a link is in between; the next
        // check finds the file in the folder the link leads to.
        QCOMPARE(result, (DesktopResult{false, "Moved to Trash: " + home.path + "/notes.txt\n(now at " + trash +
                                                   "/files/notes.txt — recoverable from the Trash)"}));
        QCOMPARE(QFileInfo(home.path + "/Kept/Trash/files/notes.txt").size(), 3);
        QVERIFY(QFile::exists(home.path + "/Kept/Trash/info/notes.txt.trashinfo"));
    }

    // On a disk other users share, a Trash folder planted as a link (which could lead anywhere, another user's
    // folder included) is never used; a real one of the user's own is made and used.
    void aLinkedTrashOnASharedDiskIsRefused_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("answer");
        // "@" stands for the mount point, known only at run time, and is replaced before
        // comparing. "<uid>" is not replaced here, so the child's output has to contain it
        // literally.
        QTest::newRow("nothing planted") << "none" << "ok: Moved to Trash: @/notes.txt\n(now at @/.Trash-<uid>"
                                                      "/files/notes.txt — recoverable from the Trash)\n";
        QTest::newRow(".Trash-uid a link") << "link" << "error: Couldn't trash it: the folder @/.Trash-<uid> is a link, "
                                                        "which a Trash on a disk other users share may not be\n";
    }
    void aLinkedTrashOnASharedDiskIsRefused()
    {
        QFETCH(QString, plant);
        QFETCH(QString, answer);
        if (const std::optional<QString> reason = SmallDisk::unavailableReason())
            QSKIP(qPrintable(*reason));
        TemporaryHome home;
        QTemporaryDir mountPoint;
        QProcess child;
        // The row's plant value goes to the child together with the mount point, so the choice
        // between the two cases is made there and this side only compares the output.
        SmallDisk::start(child, mountPoint.path(), 64, TRASH_ITEM_CHILD, {mountPoint.path(), plant});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError()),
                 QString(answer).replace("@", mountPoint.path()));
    }

    // An item trashed again under a name the Trash already holds gets a name of its own there; neither replaces
    // the other.
    void aNameTrashedTwiceKeepsBoth()
    {
        TemporaryHome home;
        home.write("notes.txt", 1);
        QVERIFY(!call(DesktopTool::trash_item, {{"path", "~/notes.txt"}}).isError);
        home.write("notes.txt", 2);
        QVERIFY(!call(DesktopTool::trash_item, {{"path", "~/notes.txt"}}).isError);
        const QDir trashed(home.path + "/.local/share/Trash/files");
        QList<qint64> sizes;
        // QDir::Size lists the largest first and Reversed turns that round, giving 1 then 2.
        // Sorting by size avoids depending on the name the second file was given.
        for (const QFileInfo &entry : trashed.entryInfoList(QDir::Files, QDir::Size | QDir::Reversed))
            sizes << entry.size();
        QCOMPARE(sizes, QList<qint64>({1, 2}));
        // Each trashed file needs its own record in info, or its original place would be lost.
        QCOMPARE(QDir(home.path + "/.local/share/Trash/info").entryList(QDir::Files).size(), 2);
    }

    void namesTypedInAnotherNormalFormFindTheEntriesOnDisk()
    {
        // Written decomposed ("e" and a combining accent), as archives and other systems write names; typed
        // composed, as keyboards and models write them.
        const QString folderOnDisk = QString("Re\u0301sume\u0301s").normalized(QString::NormalizationForm_D);
        const QString fileOnDisk = QString("cafe\u0301").normalized(QString::NormalizationForm_D);
        const QString folderTyped = folderOnDisk.normalized(QString::NormalizationForm_C);
        const QString fileTyped = fileOnDisk.normalized(QString::NormalizationForm_C);
        // If both forms were equal, each lookup below would match directly and the test would
        // prove nothing. For example, the file name has five characters decomposed and four
        // composed.
        QVERIFY(folderTyped != folderOnDisk && fileTyped != fileOnDisk);
        TemporaryHome home;
        home.write(folderOnDisk + "/" + fileOnDisk, 3);
        home.write(folderOnDisk + "/other", 1);
        const QString onDisk = home.path + "/" + folderOnDisk;

        QCOMPARE(call(DesktopTool::list_directory, {{"path", "~/" + folderTyped}}).text,
                 "2 items in " + onDisk + ":\n" + fileOnDisk + "  (3 B)\nother  (1 B)");
        // Only the part already on disk takes its stored spelling; the new last name is added as
        // typed.
        QCOMPARE(call(DesktopTool::create_folder, {{"path", "~/" + folderTyped + "/new"}}).text,
                 "Created folder " + onDisk + "/new");
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/" + folderTyped + "/" + fileTyped}, {"to", "~/kept"}}).text,
                 "Moved " + onDisk + "/" + fileOnDisk + " → " + home.path + "/kept");
        // Only the first line is compared, as the second names the place in the Trash.
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/" + folderTyped + "/other"}}).text.section('\n', 0, 0),
                 "Moved to Trash: " + onDisk + "/other");
        // Nothing was made beside them in the typed form.
        QVERIFY(!DesktopPaths::isOccupied(home.path + "/" + folderTyped));
        // One file was moved away and the other trashed, so the folder created through the typed
        // spelling is all that remains.
        QCOMPARE(QDir(onDisk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"new"}));

        // Where both forms are on disk, each name finds itself; where neither is, the path is named as typed.
        home.write(fileTyped, 1);
        home.write(fileOnDisk, 2);
        // An exact match wins over a match in another form: the composed file is moved, and the
        // last check finds the decomposed one still there with its 2 bytes.
        QCOMPARE(call(DesktopTool::move_item, {{"from", "~/" + fileTyped}, {"to", "~/one"}}).text,
                 "Moved " + home.path + "/" + fileTyped + " → " + home.path + "/one");
        QCOMPARE(call(DesktopTool::trash_item, {{"path", "~/" + fileTyped + "x"}}).text,
                 "Nothing to trash — no such path: " + home.path + "/" + fileTyped + "x");
        QCOMPARE(QFileInfo(home.path + "/" + fileOnDisk).size(), 2);
    }
};
OVRI_TEST(DesktopFileToolsTest);

#include "tst_desktopfiletools.moc"
