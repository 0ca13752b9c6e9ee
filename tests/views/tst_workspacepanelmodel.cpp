/*
 * Checks what the panel model makes of a chat's files and of a program's run, without any view.
 * Files and the generating flag go into the fixture's view model, the panel picks them up through
 * setChat, and the tests read its rows, text, mode and reload token. The panel also follows the
 * runner it was built with; the last test leaves the panel out and ties a text document straight
 * to a runner. Plain compares demand a result at once, while the QTRY macros run the event loop
 * until a delayed one arrives.
 */
#include "OpenedUrls.h"
#include "app/ChatStoreFixture.h"
#include "support/PrivateTempDir.h"
#include "support/TestMain.h"
#include "views/workspace/ConsoleDocument.h"
#include "views/workspace/WorkspacePanelModel.h"
#include "workspace/WorkspaceRunner.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {
// Pass false for complete to stand for a file that is still being written.
WorkspaceFile entryFile(const QString &path, const QString &content = {}, bool complete = true)
{
    return {path, std::nullopt, content, complete};
}

// Reads one role down all rows. Values become strings, so a flag compares as "true" or "false" and
// a whole column fits in one compare.
QStringList column(const WorkspaceEntryListModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row), role).toString();
    return values;
}
} // namespace

// The workspace panel's state: the rows of the explorer and tabs, the file the viewer shows while it is
// written, the preview's reloads, the console's text.
class WorkspacePanelModelTest : public QObject {
    Q_OBJECT
    PrivateTempDir temp;

private slots:
    void rowsFollowTheSelectionWithoutBeingRebuilt()
    {
        ChatStoreFixture f;
        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        WorkspacePanelModel panel(runner);
        // No selection is made here, so the first file given, main.py, ends up selected. The tree
        // puts the folder and its files ahead of it, while the tabs keep the given order.
        f.vm().setWorkspaceFiles({entryFile("main.py"), entryFile("src/util.py"), entryFile("src/data.json")});
        panel.setChat(&f.vm());
        const WorkspaceEntryListModel &tree = *panel.treeRows();
        QCOMPARE(column(tree, WorkspaceEntryListModel::NameRole), (QStringList{"src", "util.py", "data.json", "main.py"}));
        QCOMPARE(column(tree, WorkspaceEntryListModel::IsSelectedRole), (QStringList{"false", "false", "false", "true"}));
        QCOMPARE(column(*panel.tabRows(), WorkspaceEntryListModel::NameRole), (QStringList{"main.py", "util.py", "data.json"}));

        // The spies start after the first fill, so they count only what the selection causes.
        QSignalSpy resets(&tree, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&tree, &QAbstractItemModel::dataChanged);
        panel.selectFile("src/data.json");
        QCOMPARE(panel.selectedPath(), "src/data.json");
        QCOMPARE(column(tree, WorkspaceEntryListModel::IsSelectedRole), (QStringList{"false", "false", "true", "false"}));
        QCOMPARE(resets.size(), 0);
        // One change for main.py losing its mark and one for data.json gaining it; the other two
        // rows are left alone.
        QCOMPARE(changes.size(), 2);

        // Closing the folder hides the selected file's own row, which is why the selection is
        // checked again afterwards.
        panel.toggleFolder("src");
        QCOMPARE(column(tree, WorkspaceEntryListModel::NameRole), (QStringList{"src", "main.py"}));
        QCOMPARE(panel.selectedPath(), "src/data.json"); // a folder click never changes the selection
    }

    void aStreamedFileIsShownAtMostTenTimesASecond()
    {
        ChatStoreFixture f;
        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        WorkspacePanelModel panel(runner);
        panel.setChat(&f.vm());
        f.vm().setIsGenerating(true);
        QSignalSpy shown(&panel, &WorkspacePanelModel::shownContentChanged);
        QString content;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 200; ++i) {
            content += QStringLiteral("line %1\n").arg(i);
            f.vm().setWorkspaceFiles({entryFile("app.js", content, false)});
        }
        // Read before the checks, so the limit below covers only the time the updates took.
        const qint64 elapsed = clock.elapsed();
        QVERIFY(panel.showsCursor());
        // The first text at once, then no more than one per interval that passed.
        QVERIFY(shown.size() >= 1);
        // Whole intervals only, plus one for the first text: with an interval of 100 ms, 250 ms
        // would allow 1 + 2 = 3 signals.
        QVERIFY(shown.size() <= 1 + elapsed / WorkspacePanelModel::streamedFileInterval.count());
        // The last text may have been held back by the interval, so it is waited for; none of it
        // may be lost.
        QTRY_COMPARE(panel.shownContent(), content);
        // Each of the 200 turns added one line break, and the gutter must hold as many to stay
        // level with the text.
        QCOMPARE(panel.gutterText().count('\n'), 200);

        // The finished file is shown at once.
        content += "done()";
        // The chat is still generating here: the file's own complete flag is enough to skip the
        // interval and remove the cursor.
        f.vm().setWorkspaceFiles({entryFile("app.js", content, true)});
        QCOMPARE(panel.shownContent(), content);
        QVERIFY(!panel.showsCursor());
    }

    void thePreviewIsWrittenWhenEnteredOrFinishedStreaming()
    {
        ChatStoreFixture f;
        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        WorkspacePanelModel panel(runner);
        panel.setChat(&f.vm());
        f.vm().setWorkspaceFiles({entryFile("index.html", "<p>"), entryFile("main.py", "print(1)")});
        f.vm().setSelectedWorkspacePath(QStringLiteral("main.py"));
        QCOMPARE(panel.runHelp(), "Run the site in a live preview");

        // Streaming ends in code mode: nothing is written.
        f.vm().setIsGenerating(true);
        f.vm().setWorkspaceFiles({entryFile("index.html", "<p>", false), entryFile("main.py", "print(1)")});
        f.vm().setIsGenerating(false);
        QCOMPARE(panel.previewReloadToken(), 0);

        panel.run(); // the site wins over the selected program
        QCOMPARE(panel.mode(), WorkspacePanelModel::Mode::Preview);
        // The token goes up by one per finished write, and the write ends later than run()
        // returns.
        QTRY_COMPARE(panel.previewReloadToken(), 1);
        QVERIFY(panel.previewUrl().path().endsWith("/index.html"));
        panel.showMode(WorkspacePanelModel::Mode::Preview); // already there: no second write
        QCOMPARE(panel.previewReloadToken(), 1);

        f.vm().setIsGenerating(true);
        f.vm().setWorkspaceFiles({entryFile("index.html", "<p>more", false), entryFile("main.py", "print(1)")});
        QCOMPARE(panel.previewReloadToken(), 1); // never while streaming
        // Generating is still true, so it is the page becoming complete, with the preview open,
        // that brings the second write.
        f.vm().setWorkspaceFiles({entryFile("index.html", "<p>more</p>", true), entryFile("main.py", "print(1)")});
        QTRY_COMPARE(panel.previewReloadToken(), 2);

        // Entering the preview again writes again, even though the files have not changed since
        // token 2.
        panel.showMode(WorkspacePanelModel::Mode::Code);
        panel.showMode(WorkspacePanelModel::Mode::Preview);
        QTRY_COMPARE(panel.previewReloadToken(), 3);
    }

    void theConsoleComesWithAnyRunAndTheToggleLeavesThePreview()
    {
        ChatStoreFixture f;
        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        WorkspacePanelModel panel(runner);
        panel.setChat(&f.vm());
        // The sleep outlasts the 30 second wait below, so a run that ends in time was ended by
        // Stop and not by itself.
        const QList<WorkspaceFile> files{entryFile("index.html", "<p>"), entryFile("wait.sh", "sleep 60\n")};
        f.vm().setWorkspaceFiles(files);

        // A run the agent loop starts (not the panel) shows the console too.
        runner.run(files, files[1], QStringLiteral("draft"));
        QTRY_VERIFY(runner.isRunning());
        QVERIFY(panel.showConsole());
        QCOMPARE(panel.runHelp(), "Stop the running program");
        // While a program runs, the same call that would open the site stops the program instead.
        panel.run(); // Stop
        QTRY_VERIFY_WITH_TIMEOUT(!runner.isRunning(), 30000);
        QVERIFY(panel.showConsole()); // the end of a run leaves it shown

        panel.showMode(WorkspacePanelModel::Mode::Preview);
        panel.toggleConsole(); // back to code, console off
        QCOMPARE(panel.mode(), WorkspacePanelModel::Mode::Code);
        QVERIFY(!panel.showConsole());
        panel.toggleConsole();
        QVERIFY(panel.showConsole());
    }

    void anExportWritesTheFilesShowsTheFirstAndMarksItselfDone()
    {
        ChatStoreFixture f;
        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        WorkspacePanelModel panel(runner);
        panel.setChat(&f.vm());
        f.vm().setWorkspaceFiles({entryFile("index.html", "<p>"), entryFile("js/app.js", "go()")});
        QTemporaryDir folder;
        OpenedUrls opened; // no file manager answers here: the folder of the first file is opened
        // The handler holds for the whole process, so it is removed again once the opened folder
        // has been checked.
        QDesktopServices::setUrlHandler("file", &opened, "open");

        panel.exportTo(QUrl::fromLocalFile(folder.path()));
        QTRY_VERIFY(panel.justExported());
        QVERIFY(QFile::exists(folder.filePath("js/app.js")));
        // The first file, index.html, lies at the top, so its folder is the export folder itself
        // and not js.
        QTRY_COMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
        QTRY_VERIFY_WITH_TIMEOUT(!panel.justExported(), 10000);
        QDesktopServices::unsetUrlHandler("file");

        QSignalSpy failed(&panel, &WorkspacePanelModel::exportFailed);
        // The export above wrote this index.html, so the target exists but no file can be created
        // beneath it.
        panel.exportTo(QUrl::fromLocalFile(folder.filePath("index.html"))); // a file, not a folder
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().startsWith("Could not save “index.html”"));
    }

    void theConsoleAppendsWhatArrives()
    {
        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        // Appended before the document is attached, so showIn has to bring in earlier text as
        // well.
        runner.appendRaw(WorkspaceRunner::ChunkKind::command, "$ python3 main.py\n");
        ConsoleDocument console(runner);
        QTextDocument document;
        console.showIn(&document);
        QCOMPARE(document.toPlainText(), "$ python3 main.py\n");

        // Every change adds at the end and removes nothing; a byte at a time is gathered per frame.
        int length = int(document.toPlainText().size());
        int edits = 0;
        bool onlyAppended = true;
        connect(&document, &QTextDocument::contentsChange, this, [&](int position, int removed, int added) {
            // Gathered with &=, so a single change in the wrong place keeps the flag false to the
            // end.
            onlyAppended &= position == length && removed == 0;
            length += added;
            ++edits;
        });
        QString expected = document.toPlainText();
        for (int i = 0; i < 2000; ++i) {
            runner.appendRaw(WorkspaceRunner::ChunkKind::standardOutput, QString(QChar(u'a' + i % 26)));
            expected += QChar(u'a' + i % 26);
        }
        // A different kind of chunk right behind gathered output: it must neither overtake the
        // letters nor replace them.
        runner.appendRaw(WorkspaceRunner::ChunkKind::standardError, "boom\n");
        expected += "boom\n";
        QTRY_COMPARE(document.toPlainText(), expected);
        QVERIFY(onlyAppended);
        // 2001 appends have to arrive in fewer than 20 edits, which fails if each one touches the
        // document.
        QVERIFY(edits < 20);

        // Clearing removes text, which would turn onlyAppended false, so it comes after that
        // check. The document must be empty at once.
        runner.clear();
        QCOMPARE(document.toPlainText(), QString());
    }
};

OVRI_TEST(WorkspacePanelModelTest);
#include "tst_workspacepanelmodel.moc"
