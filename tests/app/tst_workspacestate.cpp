/*
 * Drives ChatViewModel through replies that contain fenced file blocks and checks the workspace
 * they produce: the file list, the selected path and whether the panel is open. The streaming
 * tests put an empty reply into a chat, grow its text through stream() and look at the state after
 * a refresh. Other tests switch or delete chats, collect preview errors and open the panel by
 * path.
 */
#include "ChatStoreFixture.h"
#include "support/TestMain.h"
#include "workspace/WorkspaceRunner.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QString fence = QStringLiteral("```");

QString fileBlock(const QString &path, const QString &body, bool closed = true)
{
    // Without the closing fence the text ends inside the block, which is how a file looks while it
    // is still being written.
    return fence + "html file=" + path + "\n" + body + (closed ? "\n" + fence + "\n" : QString());
}

// The reply being streamed grows to `text`; the send pipeline then refreshes the workspace.
void stream(ChatViewModel &vm, const QUuid &replyId, const QString &text)
{
    // The whole text is replaced, so a caller passes everything written so far, not just the new
    // piece. The refresh comes second because it has to see the new text.
    vm.updateMessage(replyId, [&](ChatMessage &m) { m.content = text; });
    vm.refreshWorkspace(true);
}
} // namespace

class WorkspaceStateTest : public QObject {
    Q_OBJECT
private slots:
    void thePanelFollowsTheFileBeingWritten()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "make a site");
        const ChatMessage reply = replyMessage("");
        vm.appendMessage(reply);
        vm.setIsGenerating(true);

        stream(vm, reply.id, "Here:\n" + fileBlock("index.html", "<p>", false));
        QVERIFY(vm.isWorkspaceOpen());
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("index.html"));
        QCOMPARE(vm.workspaceFiles().size(), 1);
        QVERIFY(!vm.workspaceFiles().first().isComplete);

        // The user picks another file by hand; it stays selected while the same file is written.
        vm.openWorkspace(QStringLiteral("notes.txt"));
        // index.html was followed already, so its growth does not move the selection. A new path
        // does: style.css below takes it away from notes.txt.
        stream(vm, reply.id, "Here:\n" + fileBlock("index.html", "<p>hi", false));
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("notes.txt"));

        const QString both = "Here:\n" + fileBlock("index.html", "<p>hi</p>") + fileBlock("style.css", "p {", false);
        stream(vm, reply.id, both);
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("style.css"));
        stream(vm, reply.id, "Here:\n" + fileBlock("index.html", "<p>hi</p>") + fileBlock("style.css", "p {}"));
        vm.setIsGenerating(false);
        // With both blocks closed and the generation over, the refresh keeps the last followed
        // file and does not fall back to the first one.
        vm.refreshWorkspace(false);
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("style.css"));
        QCOMPARE(vm.workspaceFiles().size(), 2);

        // An equal result changes nothing.
        QSignalSpy files(&vm, &ChatViewModel::workspaceFilesChanged);
        vm.refreshWorkspace(false);
        QCOMPARE(files.count(), 0);
    }

    void closingDuringAGenerationKeepsThePanelClosed()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "go");
        const ChatMessage reply = replyMessage("");
        vm.appendMessage(reply);

        // Closed while nothing generates: the next streamed file opens it again.
        vm.closeWorkspace();
        vm.setIsGenerating(true);
        stream(vm, reply.id, fileBlock("a.html", "x", false));
        QVERIFY(vm.isWorkspaceOpen());

        // The same close now falls into a running generation, so even a new file, b.html, must not
        // open the panel again.
        vm.closeWorkspace();
        stream(vm, reply.id, fileBlock("a.html", "x") + fileBlock("b.html", "y", false));
        QVERIFY(!vm.isWorkspaceOpen());
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("b.html")); // still followed
    }

    void openingAnotherChatRebuildsTheWorkspace()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "plain chat");
        const QUuid plain = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "site");
        vm.appendMessage(replyMessage(fileBlock("first.html", "1") + fileBlock("second.html", "2")));
        // The reply was appended by hand, not by a send, so it is saved before the chat is left
        // and selected again below.
        vm.saveMessages();
        const QUuid site = *vm.currentConversationId();

        vm.selectConversation(plain);
        vm.openWorkspace();
        QVERIFY(vm.isWorkspaceOpen());
        QCOMPARE(vm.selectedWorkspacePath(), std::nullopt);

        vm.selectConversation(site);
        QVERIFY(vm.isWorkspaceOpen()); // visibility is not per chat
        // Rebuilding from a finished reply selects the first file, whereas streaming follows the
        // newest.
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("first.html"));
        vm.selectConversation(plain); // no files: a shown panel closes
        QVERIFY(!vm.isWorkspaceOpen());
        QVERIFY(vm.workspaceFiles().isEmpty());

        // The plain chat closed the panel, so it is opened again to give the deletion something to
        // close.
        vm.selectConversation(site);
        vm.openWorkspace();
        vm.deleteConversation(site); // deleting the open chat resets the workspace
        QVERIFY(!vm.isWorkspaceOpen());
        QVERIFY(vm.workspaceFiles().isEmpty());
        QCOMPARE(vm.selectedWorkspacePath(), std::nullopt);
    }

    void previewErrorsAreKeptForTheNextSend()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        WorkspaceRunner &console = WorkspaceRunner::shared();
        // The console is a shared instance, so output left from elsewhere would spoil the count of
        // chunks.
        console.clear();
        // Errors are trimmed before they are compared: the second equals the first and is not kept
        // again, and the third is empty after trimming.
        vm.recordPreviewRuntimeError("  ReferenceError: x is not defined \n");
        vm.recordPreviewRuntimeError("ReferenceError: x is not defined");
        vm.recordPreviewRuntimeError("   ");
        QCOMPARE(vm.pendingPreviewErrors(), QStringList{"ReferenceError: x is not defined"});
        // Each kept error is echoed once to the run console as error output.
        QCOMPARE(console.chunks().size(), 1);
        QCOMPARE(console.chunks().first().kind, WorkspaceRunner::ChunkKind::standardError);
        QCOMPARE(console.chunks().first().text, QStringLiteral("preview error: ReferenceError: x is not defined\n"));

        // 400 characters are cut to the first 300: all 100 of a and 200 of b.
        vm.recordPreviewRuntimeError(QString(100, 'a') + QString(300, 'b'));
        QCOMPARE(vm.pendingPreviewErrors().last(), QString(100, 'a') + QString(200, 'b'));
        // Two errors are held already, so 0, 1 and 2 fill the list to five. A full list refuses
        // the newcomer instead of pushing out the oldest.
        for (int i = 0; i < 4; ++i)
            vm.recordPreviewRuntimeError(QStringLiteral("error %1").arg(i));
        QCOMPARE(vm.pendingPreviewErrors().size(), 5);
        QCOMPARE(vm.pendingPreviewErrors().last(), QStringLiteral("error 2")); // the sixth was dropped

        vm.selectConversation(QUuid::createUuid());
        vm.startNewChat();
        QCOMPARE(vm.pendingPreviewErrors().size(), 5); // kept across chats until a send takes them
    }

    void openingSelectsAGivenPathOrTheFirstFile()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        // The path is taken as given, although no file of that name is in the workspace.
        vm.openWorkspace(QStringLiteral("not/in/the/list.py"));
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("not/in/the/list.py"));
        QVERIFY(vm.isWorkspaceOpen());
        vm.closeWorkspace();
        QCOMPARE(vm.selectedWorkspacePath(), std::optional<QString>("not/in/the/list.py")); // kept
    }
};
OVRI_TEST(WorkspaceStateTest);

#include "tst_workspacestate.moc"
