#include "QmlViewHarness.h"
#include "app/ChatStoreFixture.h"
#include "views/window/RootViewModel.h"
#include "support/PrivateTempDir.h"
#include "support/TestMain.h"
#include "workspace/WorkspaceRunner.h"

#include <QQuickItem>
#include <QTest>

namespace {
WorkspaceFile file(const QString &path, const QString &content = {}, bool complete = true,
                   std::optional<QString> language = std::nullopt)
{
    return {path, std::move(language), content, complete};
}

QString consoleText()
{
    QString text;
    for (const WorkspaceRunner::ConsoleChunk &chunk : WorkspaceRunner::shared().chunks())
        text += chunk.text;
    return text;
}

const QByteArray panelHarness = "CodeWorkspacePanel { required property var model; chat: model }";
} // namespace

// The workspace panel offscreen on a chat's files: what it shows for them, and Run with real interpreters.
class WorkspacePanelTest : public QObject {
    Q_OBJECT
    PrivateTempDir temp;
    QmlViewHarness view;

    QQuickItem *showPanel(ChatViewModel &chat)
    {
        return view.show(panelHarness, {{"model", QVariant::fromValue(&chat)}}, {440, 760});
    }

    QString textOf(const QString &name) const { return view.item(name)->property("text").toString(); }

private slots:
    void cleanup()
    {
        // Every run of a test is over before the next test begins.
        WorkspaceRunner &runner = WorkspaceRunner::shared();
        runner.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!runner.isRunning(), 30000);
        runner.clear();
    }

    // Beside the chat the panel comes in from the trailing edge and leaves the same way, and the chat
    // gives it room and takes it back.
    void thePanelSlidesInAndOutBesideTheChat()
    {
        ChatStoreFixture f;
        RootViewModel root(f.vm());
        QVERIFY(view.show("DetailArea { required property var model; rootModel: model }",
                          {{"model", QVariant::fromValue(&root)}}, {1100, 700}));
        QVERIFY(!view.item("codeWorkspacePanel"));

        root.openWorkspace(QString());
        QQuickItem *panel = view.item("codeWorkspacePanel");
        QVERIFY(panel);
        const auto left = [&] { return panel->mapToScene({0, 0}).x(); };
        QVERIFY(left() >= 1100); // out of sight when it starts
        QTRY_COMPARE(left(), 1100.0 - 9 - 440);

        f.vm().closeWorkspace();
        QCOMPARE(view.item("codeWorkspacePanel"), panel); // still there: it slides out first
        QTRY_VERIFY(!view.item("codeWorkspacePanel"));
    }

    void anEmptyWorkspaceInvitesTheUser()
    {
        ChatStoreFixture f;
        QVERIFY(showPanel(f.vm()));
        QVERIFY(view.item("workspaceEmptyState")->isVisible());
        QVERIFY(!view.item("runButton")->isVisible());
        QVERIFY(!view.item("exportButton")->isVisible());
        QVERIFY(!view.item("workspaceStatusBar")->isVisible());
        QVERIFY(view.item("closeWorkspaceButton")->isVisible());
    }

    void theHeaderShowsTheWholeFileCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one") << 1 << "1 file";
        QTest::newRow("four") << 4 << "4 files";
        QTest::newRow("twelve") << 12 << "12 files";
    }

    // At the panel's 440, the count is shown whole between the title and Run, and the close button stays
    // inside the panel's padding.
    void theHeaderShowsTheWholeFileCount()
    {
        QFETCH(int, count);
        QFETCH(QString, shown);
        ChatStoreFixture f;
        QList<WorkspaceFile> files;
        for (int i = 0; i < count; ++i)
            files << file(QStringLiteral("part%1.py").arg(i), "print(1)\n", true, "python");
        f.vm().setWorkspaceFiles(files);
        QVERIFY(showPanel(f.vm()));
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const auto sceneRect = [&](const QString &name) {
            const QQuickItem *item = view.item(name);
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        QQuickItem *countLabel = view.item("workspaceFileCount");
        QCOMPARE(textOf("workspaceFileCount"), shown);
        QVERIFY(!countLabel->property("truncated").toBool());
        QVERIFY(countLabel->width() >= countLabel->implicitWidth() - 0.5);
        QVERIFY(!view.item("workspaceTitle")->property("truncated").toBool());
        QVERIFY(sceneRect("workspaceTitle").right() + 8 <= sceneRect("workspaceFileCount").left() + 0.5);
        QVERIFY(sceneRect("workspaceFileCount").right() + 8 <= sceneRect("runButton").left() + 0.5);
        QVERIFY(sceneRect("closeWorkspaceButton").right() <= 440 - 12 + 0.5);
    }

    void treeTabsViewerAndStatusFollowTheSelection()
    {
        ChatStoreFixture f;
        f.vm().setWorkspaceFiles({file("index.html", "<p>hi</p>\n", true, "html"), file("src/main.py", "print(1)", true, "python")});
        QVERIFY(showPanel(f.vm()));
        QCOMPARE(textOf("workspaceFileCount"), "2 files");
        QCOMPARE(view.item("codeText")->property("text").toString(), "<p>hi</p>\n");
        QCOMPARE(textOf("lineNumbers"), "1\n2");
        QCOMPARE(textOf("lineCount"), "2 lines");
        QCOMPARE(textOf("fileLanguage"), "HTML");
        QCOMPARE(textOf("workspaceStatus"), "Ready");
        QVERIFY(!view.item("consoleToggle")->isVisible());

        view.click("treeRow:src/main.py");
        QTRY_COMPARE(view.item("codeText")->property("text").toString(), "print(1)");
        QCOMPARE(f.vm().selectedWorkspacePath(), std::optional<QString>("src/main.py"));
        QVERIFY(view.item("tab:src/main.py")->property("isSelected").toBool());
        view.click("tab:index.html");
        QTRY_VERIFY(view.item("tab:index.html")->property("isSelected").toBool());

        // A file being written shows its dot and cursor while the reply is generated, and "Generating…".
        f.vm().setIsGenerating(true);
        f.vm().setWorkspaceFiles({file("index.html", "<p>hi</p>\n<p>", false, "html"), file("src/main.py", "print(1)")});
        QTRY_COMPARE(textOf("workspaceStatus"), "Generating…");
        QVERIFY(view.item("tab:index.html")->property("isStreaming").toBool());
        QTRY_VERIFY(view.item("typingCursor"));
        f.vm().setIsGenerating(false);
        QTRY_COMPARE(textOf("workspaceStatus"), "Ready");
        QVERIFY(!view.item("tab:index.html")->property("isStreaming").toBool());
    }

    void runShowsTheProgramsRealEndAndStopEndsIt()
    {
        ChatStoreFixture f;
        f.vm().setWorkspaceFiles({file("main.py", "import sys\nprint('hello from python')\nsys.exit(3)\n"),
                                  file("wait.sh", "echo waiting\nsleep 60\n")});
        QVERIFY(showPanel(f.vm()));
        QVERIFY(!view.item("runConsole")); // the console is not shown yet
        QCOMPARE(view.item("runButton")->property("toolTip").toString(), "Run main.py");

        view.click("runButton");
        QTRY_VERIFY_WITH_TIMEOUT(consoleText().contains("● Exited with code 3."), 30000);
        QVERIFY(consoleText().contains("$ python3 main.py\n"));
        QVERIFY(consoleText().contains("hello from python\n"));
        QTRY_VERIFY(view.item("consoleText")->isVisible());
        QTRY_VERIFY(view.item("clearConsoleButton")->isVisible());

        f.vm().setSelectedWorkspacePath(QStringLiteral("wait.sh"));
        view.click("runButton");
        QTRY_VERIFY_WITH_TIMEOUT(consoleText().contains("waiting\n"), 30000);
        QCOMPARE(view.item("runButton")->property("text").toString(), "Stop");
        QCOMPARE(textOf("workspaceStatus"), "Running…");
        view.click("stopRunButton");
        QTRY_VERIFY_WITH_TIMEOUT(consoleText().contains("● Stopped."), 30000);
        QTRY_COMPARE(view.item("runButton")->property("text").toString(), "Run");

        view.click("clearConsoleButton");
        QTRY_VERIFY(view.item("consolePlaceholder")->isVisible());
        QCOMPARE(textOf("consolePlaceholder"), "Press Run to execute wait.sh.");
        view.click("hideConsoleButton");
        QTRY_VERIFY(!view.item("runConsole"));
    }
};

OVRI_TEST(WorkspacePanelTest);
#include "tst_workspacepanel.moc"
