/*
 * Checks the pure rules behind the workspace panel, without creating any widgets. A list of paths
 * becomes files, from which the selected file, the page to preview, the program to run and the
 * matching help text are derived and compared. Further tests cover streaming state, counted texts,
 * line numbers and the flattening of the folder tree into visible rows.
 */
#include "RunnerFixture.h"
#include "agent/WorkspaceTree.h"
#include "support/TestMain.h"
#include "workspace/WorkspacePanelRules.h"
#include "workspace/WorkspaceTreeRows.h"

#include <QTest>

using namespace WorkspacePanelRules;

namespace {
// The contents are left empty because the tests using this depend on paths, and in one case on the
// isComplete flag.
QList<WorkspaceFile> filesAt(const QStringList &paths)
{
    QList<WorkspaceFile> files;
    for (const QString &path : paths)
        files << workspaceFile(path, QString());
    return files;
}

// Turns a null result into "(none)", so a table row can expect that no file is found.
QString pathOf(const WorkspaceFile *file)
{
    return file ? file->path : QStringLiteral("(none)");
}
} // namespace

// What the workspace panel derives from the files: the shown file, the site's page, the program Run starts
// and the texts about them.
class WorkspacePanelRulesTest : public QObject {
    Q_OBJECT
private slots:
    // An empty "selected" cell stands for no selection.
    void entriesFollowTheirOrderOfPreference_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("help");
        // The index page is matched by file name, ignoring folder and case, and beats about.html
        // even though that comes first.
        QTest::newRow("index in a folder wins over an earlier page")
            << QStringList{"about.html", "site/INDEX.HTML"} << "" << "site/INDEX.HTML" << "(none)"
            << "Run the site in a live preview";
        QTest::newRow("first page without an index") << QStringList{"Page.HTM", "b.html"} << "" << "Page.HTM"
                                                     << "(none)" << "Run the site in a live preview";
        // The page and the program are found independently: main.py is still the program to run,
        // but the help text prefers the site.
        QTest::newRow("site wins over a selected program") << QStringList{"index.html", "main.py"} << "main.py"
                                                           << "index.html" << "main.py" << "Run the site in a live preview";
        // A stylesheet can't be run, so the selection is passed over and the first runnable file
        // is taken.
        QTest::newRow("unrunnable selection runs the first program")
            << QStringList{"style.css", "main.py"} << "style.css" << "(none)" << "main.py" << "Run main.py";
        QTest::newRow("program in a folder is named without it")
            << QStringList{"scripts/tool.py"} << "" << "(none)" << "scripts/tool.py" << "Run tool.py";
        // Whether a file is runnable does not depend on the help text's list: Lua is missing
        // there, yet x.lua is chosen.
        QTest::newRow("what the runner can run, whatever the help lists")
            << QStringList{"notes.txt", "x.lua"} << "" << "(none)" << "x.lua" << "Run x.lua";
        // With neither page nor program, the help lists what is supported.
        QTest::newRow("nothing runnable") << QStringList{"notes.txt", "style.css", "app.css"} << "" << "(none)"
                                          << "(none)"
                                          << "Nothing runnable yet — supported: websites, Python, JavaScript, Swift, "
                                             "Ruby, PHP, Bash, Go";
    }
    void entriesFollowTheirOrderOfPreference()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, selected);
        const QList<WorkspaceFile> files = filesAt(paths);
        // With no selection this yields the first file, so runEntryFile still receives a file. In
        // the Lua row that is notes.txt, which is then skipped for x.lua.
        const WorkspaceFile *chosen = selectedFile(files, selected.isEmpty() ? std::nullopt : std::optional(selected));
        QFETCH(QString, html);
        QFETCH(QString, run);
        QFETCH(QString, help);
        QCOMPARE(pathOf(htmlEntryFile(files)), html);
        QCOMPARE(pathOf(runEntryFile(files, chosen)), run);
        QCOMPARE(runHelp(false, htmlEntryFile(files), runEntryFile(files, chosen)), help);
        // While a program runs, the text is the same whatever the entries are, even when both are
        // null.
        QCOMPARE(runHelp(true, htmlEntryFile(files), runEntryFile(files, chosen)), "Stop the running program");
    }

    void theSelectionFallsBackToTheFirstFile()
    {
        const QList<WorkspaceFile> files = filesAt({"a.py", "b.py"});
        QCOMPARE(pathOf(selectedFile(files, QStringLiteral("b.py"))), "b.py");
        // A selected path that is no longer in the list is treated like no selection.
        QCOMPARE(pathOf(selectedFile(files, QStringLiteral("gone.py"))), "a.py");
        QCOMPARE(pathOf(selectedFile(files, std::nullopt)), "a.py");
        // An empty list is the case that gives null, so callers must check before using the
        // result.
        QCOMPARE(selectedFile({}, QStringLiteral("a.py")), nullptr);
    }

    void filesStreamOnlyWhileAReplyIsGenerated()
    {
        QList<WorkspaceFile> files = filesAt({"a.py", "b.py"});
        // One incomplete file among complete ones is enough to count as streaming, but only while
        // a reply is being generated.
        files[1].isComplete = false;
        QVERIFY(isStreamingFiles(files, true));
        QVERIFY(!isStreamingFiles(files, false));
        files[1].isComplete = true;
        QVERIFY(!isStreamingFiles(files, true));
    }

    void textsCountAndName()
    {
        QCOMPARE(fileCount(1), "1 file");
        QCOMPARE(fileCount(2), "2 files");
        QCOMPARE(exportMessage(1), "Choose a folder — the workspace's 1 file will be saved into it.");
        QCOMPARE(exportMessage(2), "Choose a folder — the workspace's 2 files will be saved into it.");
        // The folder is there to show that the placeholder uses the bare file name.
        const WorkspaceFile program = workspaceFile("src/main.py", "");
        QCOMPARE(consolePlaceholder(&program), "Press Run to execute main.py.");
        QCOMPARE(consolePlaceholder(nullptr), "Program output will appear here.");
        // An empty file and a one-line file show one number; a trailing line feed adds one.
        QCOMPARE(gutter(0), "1");
        QCOMPARE(gutter(1), "1");
        // Two line feeds make three lines, the last one empty, hence the numbers 1 to 3.
        QCOMPARE(gutter(WorkspaceFile::lineCount(u"a\nb\n")), "1\n2\n3");
    }

    void collapsedFoldersHideEveryDescendant()
    {
        // z.txt is given first but expected last, because folders come before files.
        const QList<WorkspaceFile> files = filesAt({"z.txt", "src/a/deep.py", "src/b.py", "Src2/c.py"});
        // The tree is built once and flattened three times; which folders are collapsed is passed
        // in separately each time.
        const QList<WorkspaceTreeNode> tree = WorkspaceTree::build(files);
        // Draws each row as text: two spaces per level, then the name, then "/" for an open
        // folder, "+" for a collapsed one and nothing for a file.
        const auto describe = [](const QList<WorkspaceTreeRow> &rows) {
            QStringList lines;
            for (const WorkspaceTreeRow &row : rows)
                lines << QString(row.depth * 2, ' ') + row.name + (row.isFolder ? (row.isCollapsed ? "+" : "/") : "");
            return lines;
        };
        QCOMPARE(describe(WorkspaceTreeRows::flatten(tree, {})),
                 (QStringList{"src/", "  a/", "    deep.py", "  b.py", "Src2/", "  c.py", "z.txt"}));
        // Folders are named by full path, and one that doesn't exist, such as "gone", has no
        // effect. Collapsing src also hides deep.py two levels down, while Src2 stays open.
        QCOMPARE(describe(WorkspaceTreeRows::flatten(tree, {"src", "gone"})),
                 (QStringList{"src+", "Src2/", "  c.py", "z.txt"}));
        // Inner folders keep their own state under a collapsed one.
        QCOMPARE(describe(WorkspaceTreeRows::flatten(tree, {"src/a"})),
                 (QStringList{"src/", "  a+", "  b.py", "Src2/", "  c.py", "z.txt"}));
    }
};

OVRI_TEST(WorkspacePanelRulesTest);
#include "tst_workspacepanelrules.moc"
