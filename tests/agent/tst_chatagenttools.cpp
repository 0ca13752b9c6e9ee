/*
 * Drives the chat view model's tool executor, confirmation gates and approvals through
 * ChatStoreFixture. Each test sends a message first, after which currentConversationId() holds the
 * chat that files and approvals belong to. The switch in AlwaysAllowStore::shared() and the
 * console of WorkspaceRunner::shared() are shared by the whole process, so a test has to put the
 * switch back and can only rely on the newest console chunk.
 */
#include "ToolBlockText.h"
#include "agent/AgentToolExecutor.h"
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "app/ChatStoreFixture.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"
#include "workspace/WorkspaceRunner.h"

#include <QSignalSpy>
#include <QTest>

namespace {


ChatMessage reply(const QString &content)
{
    return ChatMessage{.content = content};
}

// Turns the always-allow switch off for one test and back on after it.
struct SwitchOff {
    SwitchOff() { AlwaysAllowStore::shared().setEnabled(false); }
    // A failed QCOMPARE or QVERIFY returns from the test function, so the destructor restores the
    // switch on that path too. It sets true, not the earlier value.
    ~SwitchOff() { AlwaysAllowStore::shared().setEnabled(true); }
};

} // namespace

// The tool executor and the gates as the chat view model offers them to the agent loop and the window.
class ChatAgentToolsTest : public QObject {
    Q_OBJECT
private slots:
    void answersTheLastReplyWithTheChatsFiles()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "write it");
        vm.appendMessage(reply(F + "python path=app.py\nx = 1\n" + F));
        send(vm, "now fix it");
        // Blocks run in order on one workspace: the read after the edit must show x = 2, not the x
        // = 1 of the first reply.
        const QString last = F + "ovri:edit path=app.py\n<<<<<<< SEARCH\nx = 1\n=======\nx = 2\n>>>>>>> REPLACE\n" + F
                             + "\n" + F + "ovri:read path=app.py\n" + F;
        // The reply is already in the chat when its blocks run, yet its edit must count once: x =
        // 1 is still found and replaced.
        vm.appendMessage(reply(last));

        const auto run = TaskRunner::run(vm.executeAgentTools(last));
        QVERIFY(run);
        QCOMPARE(run->resultsText, AgentToolExecutor::resultsHeader()
                                       + "### edit app.py\nOK — replaced 1 occurrence. The file is now 1 lines.\n\n"
                                         "### read app.py (1 lines)\nx = 2");
        QCOMPARE(run->errorSignature, std::nullopt);
        const auto &console = WorkspaceRunner::shared().chunks();
        QVERIFY(!console.isEmpty());
        QCOMPARE(console.last().kind, WorkspaceRunner::ChunkKind::status);
        QVERIFY(console.last().text.endsWith("✓ edited app.py\nread app.py\n"));
    }

    void pendingRequestsReachTheWindowAndStopDeniesThem()
    {
        // Declared before the fixture, so the switch comes back on only after the view model is
        // gone.
        SwitchOff off;
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "run it");
        QSignalSpy changes(&vm, &ChatViewModel::pendingRunConfirmationChanged);
        std::optional<bool> answer;
        QCoro::connect(vm.confirmationGates().confirmRunIfNeeded("main.py", vm.currentConversationId()), &vm,
                       [&](bool allowed) { answer = allowed; });
        // No events are processed in between, so the gate must publish its request before it first
        // suspends.
        QCOMPARE(vm.property("pendingRunConfirmation"), QVariant(QString("main.py")));
        QCOMPARE(changes.count(), 1);

        vm.stopGeneration();
        QTRY_COMPARE(answer, std::optional(false));
        QCOMPARE(vm.property("pendingRunConfirmation"), QVariant());
        // One change for showing the request, one for clearing it.
        QCOMPARE(changes.count(), 2);
    }

    void deletingAChatForgetsItsApprovals()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "a");
        const QUuid a = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "b");
        const QUuid b = *vm.currentConversationId();
        ApprovedConversations &approvals = vm.confirmationGates().approvals();
        for (const QUuid &chat : {a, b})
            approvals.add(ApprovedConversations::Kind::run, chat);

        vm.deleteConversation(a);
        QVERIFY(!approvals.contains(ApprovedConversations::Kind::run, a));
        QVERIFY(approvals.contains(ApprovedConversations::Kind::run, b));
        vm.deleteAllData();
        QVERIFY(!approvals.contains(ApprovedConversations::Kind::run, b));
    }
};
OVRI_TEST(ChatAgentToolsTest);

#include "tst_chatagenttools.moc"
