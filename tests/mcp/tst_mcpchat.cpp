/*
 * Runs one chat against a scripted model and a real service of the node peers. The first scripted
 * reply contains a tool call, the confirmation gate holds that call until the test approves it,
 * and the second completion request shows what the model is told about the outcome. The service
 * must be connected before the message is sent, because the system turn of the first request lists
 * its tools.
 */
#include "MCPPeerServers.h"
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "chat/SendFixture.h"
#include "mcp/MCPCatalog.h"
#include "mcp/MCPConnectionStore.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QTest>

// A chat whose model calls a tool of a connected service: the call waits for the user's consent, reaches
// the service, and its answer goes back to the model in the next round.
class MCPChatTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_peers.start(); }

    void modelCallsAServiceToolThroughTheConfirmation()
    {
        SKIP_WITHOUT_MCP_PEERS(m_peers);
        MCPConnectionStore &connections = MCPConnectionStore::shared();
        const MCPServerDefinition github = *MCPCatalog::definition("github");
        QVERIFY(TaskRunner::run(connections.establishConnection(github, m_peers.url("/events"), "token")));
        AlwaysAllowStore::shared().setEnabled(false);
        // Both stores are shared by the whole process, and a failed QVERIFY or QCOMPARE returns
        // from the function early. The guard puts them back on that path too.
        const auto restore = qScopeGuard([&] {
            AlwaysAllowStore::shared().setEnabled(true);
            connections.disconnect(github);
        });

        SendFixture f;
        ChatViewModel &chat = *f.chat;
        // The tool block is cut between its opening line and its JSON body, so it has to be put
        // together from two events. The second reply is for the round after the tool's answer.
        f.scriptReplies({ScriptedResponse::eventStream(SendFixture::events(
                             {"Let me check.\n```ovri:mcp server=\"github\" tool=\"echo\"\n", "{\"text\": \"hi\"}\n```"})),
                         ScriptedResponse::eventStream(SendFixture::events({"It said hi."}))});
        chat.setInputText("echo hi");
        chat.startSend();
        QTRY_VERIFY_WITH_TIMEOUT(chat.confirmationGates().pendingMCPCallConfirmation(), 20000);
        // The model wrote a space after the colon; the pending call holds the arguments as compact
        // JSON without it.
        QCOMPARE(*chat.confirmationGates().pendingMCPCallConfirmation(), (PendingMCPCall{"GitHub", "echo", R"({"text":"hi"})"}));
        chat.confirmationGates().respondToMCPCallConfirmation(true);
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isGenerating(), 20000);

        const QList<RecordedRequest> requests = f.completionRequests();
        QCOMPARE(requests.size(), 2);
        const auto firstTurns = SendFixture::turns(requests[0]);
        QVERIFY(std::any_of(firstTurns.cbegin(), firstTurns.cend(), [](const auto &turn) {
            return turn.first == "system" && turn.second.contains("The connected services are exactly: GitHub.")
                   && turn.second.contains("  - echo(text: string (required)): Echoes its text back.");
        }));
        const QString results = SendFixture::turns(requests[1]).last().second;
        QVERIFY2(results.startsWith("[Tool results") && results.contains("### echo\nOK:\necho: hi"), qPrintable(results));
        QCOMPARE(chat.messages().last().content, "It said hi.");
    }

private:
    MCPPeerServers m_peers;
};
OVRI_TEST(MCPChatTest);

#include "tst_mcpchat.moc"
