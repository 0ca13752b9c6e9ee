/*
 * Saves lists of workspace files into temporary folders and inspects the disk afterwards. The
 * tests cover the list of clashing paths asked for before writing, replacement of existing files,
 * stopping at the first failure, and symbolic links in the target folder. Each test builds its own
 * folders, which are deleted when it ends.
 */
#include "RunnerFixture.h"
#include "support/TestMain.h"
#include "workspace/WorkspaceExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An unreadable file gives "(missing)", so it can't be mistaken for an empty one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A failed QVERIFY returns from this helper only; the calling test is marked failed but carries
// on.
void put(const QString &path, const QByteArray &contents)
{
    // QFile does not create parent folders when opening for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}
} // namespace

// Saving the workspace into a folder the user chose.
class WorkspaceExportTest : public QObject {
    Q_OBJECT
private slots:
    void existingFilesAreListedThenReplaced()
    {
        QTemporaryDir folder;
        put(folder.filePath("main.py"), "old");
        put(folder.filePath("keep.txt"), "mine");
        const QList<WorkspaceFile> files{workspaceFile("index.html", "<p>"), workspaceFile("main.py", "print(1)"),
                                         workspaceFile("css/site.css", "p{}")};
        // Only paths that are about to be written count as clashes, so keep.txt is not listed.
        QCOMPARE(WorkspaceExport::existingPaths(folder.path(), files), QStringList{"main.py"});

        const WorkspaceExport::Outcome outcome = WorkspaceExport::write(folder.path(), files);
        QCOMPARE(outcome.error, QString());
        // The first file in list order, given as a full path.
        QCOMPARE(outcome.firstWritten, folder.filePath("index.html"));
        QCOMPARE(contentsOf(folder.filePath("main.py")), "print(1)");
        QCOMPARE(contentsOf(folder.filePath("css/site.css")), "p{}");
        QCOMPARE(contentsOf(folder.filePath("keep.txt")), "mine");
        // index.html, main.py and keep.txt make three; css is a folder and isn't counted. Hidden
        // files are included so that a leftover dot file would show.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary left
    }

    void aFailureStopsWithTheFilesWrittenSoFar()
    {
        QTemporaryDir folder;
        QDir().mkpath(folder.filePath("c.txt")); // a folder where the third file should go
        const WorkspaceExport::Outcome outcome = WorkspaceExport::write(
            folder.path(), {workspaceFile("a.txt", "1"), workspaceFile("b.txt", "2"), workspaceFile("c.txt", "3"),
                            workspaceFile("d.txt", "4")});
        // Only the start of the message is compared, not the reason that follows.
        QVERIFY(outcome.error.startsWith("Could not save “c.txt”: "));
        // Files saved before the failure stay in place, and those after it are not attempted.
        QCOMPARE(contentsOf(folder.filePath("b.txt")), "2");
        QVERIFY(!QFile::exists(folder.filePath("d.txt")));
    }

    void nothingIsWrittenThroughALink()
    {
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        put(elsewhere.filePath("site.css"), "theirs");
        // One link stands in for a parent folder, the other for the file itself; both lead to the
        // same outside site.css.
        QVERIFY(QFile::link(elsewhere.path(), folder.filePath("css")));
        QVERIFY(QFile::link(elsewhere.filePath("site.css"), folder.filePath("style.css")));
        // The order matters: writing stops at the first failure, so style.css must come first to
        // be replaced at all.
        const QList<WorkspaceFile> files{workspaceFile("style.css", "ours"), workspaceFile("css/site.css", "ours")};
        // css/site.css is reachable through the linked folder but is not reported as existing.
        QCOMPARE(WorkspaceExport::existingPaths(folder.path(), files), QStringList{"style.css"});

        const WorkspaceExport::Outcome outcome = WorkspaceExport::write(folder.path(), files);
        QVERIFY(outcome.error.startsWith("Could not save “css/site.css”: "));
        // The link in the file's place was replaced by the file; what it pointed to is untouched.
        QVERIFY(!QFileInfo(folder.filePath("style.css")).isSymLink());
        QCOMPARE(contentsOf(folder.filePath("style.css")), "ours");
        // One check covers both routes, since either would have overwritten this file.
        QCOMPARE(contentsOf(elsewhere.filePath("site.css")), "theirs");
    }
};

OVRI_TEST(WorkspaceExportTest);
#include "tst_workspaceexport.moc"
