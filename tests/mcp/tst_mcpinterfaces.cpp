/*
 * Checks the parts of the MCP layer that need no server: tool descriptions, result and error
 * texts, the catalogue and the store's bookkeeping. Tool schemas are written as JSON literals and
 * compared with the exact text produced from them. For the store, setConnection() places a state,
 * a tool list and an in-process client directly, so lookups and callTool() can be tested without a
 * connection attempt.
 */
#include "mcp/MCPCatalog.h"
#include "mcp/MCPConnectionStore.h"
#include "mcp/MCPError.h"
#include "providers/NetworkError.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse, or is not an object, gives an empty object without an error, so a typo
// in a literal shows up as a tool without parameters.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Answers with the tool name, a non-text block and the compact arguments, so one text summary
// shows both what was passed on and that other blocks are left out.
class EchoClient : public MCPClient {
public:
    // The parameters are taken by value so that the coroutine owns them for as long as it runs.
    // The token is ignored, which means that a cancelled call must be stopped before it gets here.
    QCoro::Task<MCPToolResult> callTool(QString name, QJsonObject arguments, CancellationToken) override
    {
        co_return MCPToolResult{{MCPContentBlock::text(name), MCPContentBlock::other("image"),
                                 MCPContentBlock::text(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)))},
                                false};
    }
};

} // namespace

class MCPInterfacesTest : public QObject {
    Q_OBJECT
private slots:
    void requiredParameterNamesAreListedPropertiesInOrder()
    {
        // "ghost" is required but is no property, so it is dropped. The rest follows the sorted
        // key order of QJsonObject, which puts "repo" before "title" although the list names them
        // the other way round.
        const MCPTool tool{"create_issue", {},
                           json(R"({"properties": {"title": {}, "repo": {}, "body": {}},
                                    "required": ["title", "repo", "ghost"]})")};
        QCOMPARE(tool.requiredParameterNames(), QStringList({"repo", "title"}));
        QCOMPARE(MCPTool{}.requiredParameterNames(), QStringList());
    }

    void detailedSpecListsRequiredParametersFirst()
    {
        // Ten characters over the 140 that the listing keeps; the cut is marked by an ellipsis.
        const QString longDescription(150, 'x');
        // Each property covers one case: a line break inside a description, an enum of mixed types
        // without a type, a type that is not a string, and an empty description.
        const QString schema = QString(R"({"properties": {
                "title": {"type": "string", "description": "The\ntitle"},
                "state": {"enum": ["open", 2, 1.5, true, 1e300]},
                "body": {"type": 3, "description": "%1"},
                "assignee": {"type": "string", "description": ""}},
              "required": ["title"]})").arg(longDescription);
        const MCPTool tool{"create_issue", {}, json(schema.toUtf8().constData())};
        // The required "title" leads and the others follow by name. The line break becomes a
        // space, a missing or non-string type reads "any", and an empty description leaves out the
        // dash.
        const QString expected = "Parameters for create_issue:\n"
                                 "  title (string, required) — The title\n"
                                 "  assignee (string)\n"
                                 "  body (any) — " + QString(140, 'x') + "…\n"
                                 "  state (any) — one of: open | 2 | 1.5 | true | 1e+300";
        QCOMPARE(tool.detailedSpec(), expected);
        QCOMPARE(MCPTool({"ping", {}, {}}).detailedSpec(), "ping takes no arguments — use {} as the body.");
    }

    void textSummaryJoinsTextBlocks()
    {
        QCOMPARE((MCPToolResult{{MCPContentBlock::text("a"), MCPContentBlock::other("image"), MCPContentBlock::text("b")}})
                     .textSummary(),
                 "a\nb");
        // A result without text blocks still gives a readable line, not an empty string.
        QCOMPARE((MCPToolResult{{MCPContentBlock::other("image")}}).textSummary(), "(no text content returned)");
    }

    void errorTexts()
    {
        // 401 has advice of its own, while 500 gets the general text with its number filled in.
        QCOMPARE(MCPError::httpError(401).text(),
                 "That token doesn't look valid — check it has the right scopes and try again.");
        QCOMPARE(MCPError::httpError(500).text(), "The server returned an error (HTTP 500). Try again in a moment.");
        // The service's own message is passed on unchanged and the code is not shown.
        QCOMPARE(MCPError::rpcError(-32602, "bad params").text(), "bad params");
        QCOMPARE(MCPError::malformedResponse().text(), "Got a response that didn't look like a valid MCP reply.");
        QCOMPARE(MCPError::notConnected().text(), "Not connected yet.");
    }

    void catalogueLookupIsExact()
    {
        // Adding or removing a catalogue entry means changing this count too.
        QCOMPARE(MCPCatalog::available().size(), 16);
        QCOMPARE(MCPCatalog::definition("github")->displayName, "GitHub");
        // Neither letter case nor surrounding space is forgiven, so callers have to pass the id as
        // the catalogue writes it.
        QVERIFY(!MCPCatalog::definition("GitHub"));
        QVERIFY(!MCPCatalog::definition(" github"));
    }

    void nothingIsConnectedAtFirst()
    {
        MCPConnectionStore store;
        QCOMPARE(store.state("github"), MCPConnectionStore::ConnectionState::disconnected());
        QVERIFY(store.tools("github").isEmpty());
        QVERIFY(store.connectedServers().isEmpty());
        // With no service connected there is no block at all, rather than an empty one.
        QVERIFY(!store.agentInstructionBlock());
        QVERIFY(MCPConnectionStore::shared().connectedServers().isEmpty());
    }

    void connectedServersFollowTheCatalogue()
    {
        MCPConnectionStore store;
        const auto client = std::make_shared<EchoClient>();
        // Set in the order notion, github, linear, yet listed as linear, notion: the order comes
        // from the catalogue, and the failed service is left out.
        store.setConnection("notion", {MCPConnectionStore::ConnectionState::connected(), {}, client});
        store.setConnection("github", {MCPConnectionStore::ConnectionState::failed("nope"), {}, {}});
        store.setConnection("linear", {MCPConnectionStore::ConnectionState::connected(), {MCPTool{"a", {}, {}}}, client});
        QStringList ids;
        for (const auto &server : store.connectedServers())
            ids << server.id;
        QCOMPARE(ids, QStringList({"linear", "notion"}));
        QCOMPARE(store.tool("linear", "a")->name, "a");
        QVERIFY(!store.tool("linear", "A"));
    }

    void callToolNeedsAClient()
    {
        MCPConnectionStore store;
        // Marked connected but given no client: the call depends on the client, not on the state.
        store.setConnection("github", {MCPConnectionStore::ConnectionState::connected(), {}, {}});
        try {
            TaskRunner::run(store.callTool("github", "x", {}, {}));
            // Reached only when the call did not throw; without it a missing error would pass
            // unnoticed.
            QFAIL("expected notConnected");
        } catch (const MCPError &error) {
            QCOMPARE(error.kind(), MCPError::Kind::notConnected);
        }

        // The reverse case: still connecting, but with a client in place, so the call goes
        // through.
        store.setConnection("github", {MCPConnectionStore::ConnectionState::connecting(), {}, std::make_shared<EchoClient>()});
        const MCPToolResult result = TaskRunner::run(store.callTool("github", "search", json(R"({"q": 1})"), {}));
        QCOMPARE(result.textSummary(), "search\n{\"q\":1}");

        // A stopped send calls nothing.
        CancellationToken stopped;
        // Cancelled before the call begins. EchoClient does not look at its token, so the
        // exception has to come from the store.
        stopped.cancel();
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(store.callTool("github", "search", {}, stopped)));
    }
};
OVRI_TEST(MCPInterfacesTest);

#include "tst_mcpinterfaces.moc"
