/*
 * Drives MCPHttpClient through its handshake, tool listing and tool calls, and checks results,
 * error texts and limits. Node peer servers supply real sessions, paging and endless answers,
 * while scripted servers return fixed bytes where a test needs exact headers, ids or stream
 * pieces. A client has to connect before it lists or calls. Connecting uses request id 1, so
 * scripted replies to the next request carry id 2. Helpers turn thrown errors into text, which
 * lets a data row state its expected failure as a plain string.
 */
#include "MCPPeerServers.h"
#include "mcp/MCPError.h"
#include "mcp/MCPHttpClient.h"
#include "mcp/MCPReplies.h"
#include "support/ResidentMemory.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedServerThread.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Keeps the order of the listing, so comparisons also check the order in which tools and pages
// arrive.
QStringList namesOf(const QList<MCPTool> &tools)
{
    QStringList names;
    for (const MCPTool &tool : tools)
        names << tool.name;
    return names;
}

MCPHttpClient clientFor(const QUrl &endpoint, const QString &token = "good-token")
{
    return MCPHttpClient(endpoint, token, "Bearer", {});
}

// The text of the MCPError that `run` throws; empty when it throws none.
template<typename Run>
QString mcpErrorText(Run run)
{
    // Only MCPError is turned into text here; any other exception passes on to the caller, so a
    // transport failure can't be mistaken for an expected client error.
    try {
        run();
    } catch (const MCPError &error) {
        return error.text();
    }
    return {};
}

// The text of any failure `run` throws (the client's or the transport's); empty when it throws none.
template<typename Run>
QString failureText(Run run)
{
    // Catches the wider UserFacingError, so the limit tests don't depend on which layer reports
    // that a limit was reached.
    try {
        run();
    } catch (const UserFacingError &error) {
        return error.text();
    }
    return {};
}

// Answers the client's first request, hence id 1. It sets no session id; a test that wants one
// adds the header to the response.
const QByteArray initializeReply = R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-06-18","capabilities":{}}})";

} // namespace

// Data tables store their values by meta type, and the limits are a column of one.
Q_DECLARE_METATYPE(MCPLimits)

class MCPClientTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The result can be ignored: when the peers can't run, each test that needs them skips
        // itself, and the scripted tests still run.
        m_peers.start();
    }

    void connectsListsAndCallsOnSdkServers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("JSON replies with a session") << "/json";
        QTest::newRow("event-stream replies with a session") << "/events";
        QTest::newRow("event-stream replies without a session") << "/stateless";
    }

    void connectsListsAndCallsOnSdkServers()
    {
        SKIP_WITHOUT_MCP_PEERS(m_peers);
        QFETCH(QString, path);
        MCPHttpClient client = clientFor(m_peers.url(path));
        TaskRunner::run(client.connect());
        const QList<MCPTool> tools = TaskRunner::run(client.listTools());
        QCOMPARE(namesOf(tools), QStringList({"echo", "fail", "picture", "large"}));
        QCOMPARE(tools[0].description, "Echoes its text back.");
        QCOMPARE(tools[0].requiredParameterNames(), QStringList({"text"}));

        const MCPToolResult echoed = TaskRunner::run(client.callTool("echo", {{"text", "hi"}}, {}));
        QCOMPARE(echoed, (MCPToolResult{{MCPContentBlock::text("echo: hi")}, false}));
        const MCPToolResult failed = TaskRunner::run(client.callTool("fail", {}, {}));
        // A tool that reports failure is an ordinary result with its error flag set, not an
        // exception. Only a JSON-RPC error reply throws, as failuresGiveTheirTexts checks.
        QCOMPARE(failed, (MCPToolResult{{MCPContentBlock::text("permission denied: the project is archived")}, true}));
        const MCPToolResult picture = TaskRunner::run(client.callTool("picture", {}, {}));
        // Content that isn't text keeps just its type name, so the summary has no text to show and
        // falls back to a fixed phrase.
        QCOMPARE(picture.content, QList<MCPContentBlock>{MCPContentBlock::other("image")});
        QCOMPARE(picture.textSummary(), "(no text content returned)");
        // U+00E9 takes two bytes in UTF-8, so these 10240 characters are 20480 bytes of text, and
        // a character broken during decoding would change the result.
        QCOMPARE(TaskRunner::run(client.callTool("large", {}, {})).textSummary(), QString(10240, QChar(0xE9)));
    }

    void pagingFollowsCursorsWithinBounds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three pages") << "/paged" << QStringList({"a", "b", "c"});
        // The first page gives t0 and the second tagain. Following the repeated cursor once more
        // would add a further name to the list.
        QTest::newRow("a cursor handed out again ends the listing") << "/looping" << QStringList({"t0", "tagain"});
        QStringList hundred;
        for (int page = 0; page < MCPHttpClient::maxToolPages; ++page)
            hundred << QString("t%1").arg(page);
        // Each page holds one tool, so the expected names run from t0 to one below maxToolPages.
        // Stopping a page early or late changes the list.
        QTest::newRow("never-ending pages stop at the bound") << "/endless" << hundred;
    }

    void pagingFollowsCursorsWithinBounds()
    {
        SKIP_WITHOUT_MCP_PEERS(m_peers);
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        MCPHttpClient client = clientFor(m_peers.url(path));
        TaskRunner::run(client.connect());
        // Reaching the page bound or a repeated cursor isn't an error: the tools gathered so far
        // are returned.
        QCOMPARE(namesOf(TaskRunner::run(client.listTools())), expected);
    }

    void failuresGiveTheirTexts()
    {
        SKIP_WITHOUT_MCP_PEERS(m_peers);
        // Makes a new client for each path, so no session or request id carries over. An empty
        // text means that connecting succeeded.
        const auto connectTo = [this](const QString &path, const QString &token = "good-token") {
            return mcpErrorText([&] {
                MCPHttpClient client = clientFor(m_peers.url(path), token);
                TaskRunner::run(client.connect());
            });
        };
        QCOMPARE(connectTo("/bearer", "wrong-token"),
                 "That token doesn't look valid — check it has the right scopes and try again.");
        // Same address as above with the default token: only the token decides between the error
        // and success.
        QCOMPARE(connectTo("/bearer"), QString());
        QCOMPARE(connectTo("/failing"), "The server returned an error (HTTP 500). Try again in a moment.");
        QCOMPARE(connectTo("/garbage"), "Got a response that didn't look like a valid MCP reply.");

        // Connecting works on this path, so the error below comes from the tool call alone.
        MCPHttpClient client = clientFor(m_peers.url("/rpc-error"));
        TaskRunner::run(client.connect());
        try {
            TaskRunner::run(client.callTool("paint", {{"colour", "red"}}, {}));
            // QFAIL returns from the test function, so a call that throws nothing can't slip
            // through as a pass.
            QFAIL("expected an error reply");
        } catch (const MCPError &error) {
            QCOMPARE(error.kind(), MCPError::Kind::rpcError);
            QCOMPARE(error.rpcCode(), -32602);
            QVERIFY2(error.text().contains("Unknown argument: colour"), qPrintable(error.text()));
        }
    }

    void handshakeCarriesIdsAndHeaders()
    {
        ScriptedHttpServer server;
        // Replies are handed out in request order: initialize, the initialized notification, then
        // the tool list. Only the first one carries a session id, which the client has to
        // remember.
        server.script("POST", "/mcp",
                      {ScriptedResponse::json(200, initializeReply).withHeader("Mcp-Session-Id", "s-1"),
                       ScriptedResponse::json(202, {}),
                       ScriptedResponse::json(200, R"({"jsonrpc":"2.0","id":2,"result":{"tools":[]}})")});
        MCPHttpClient client(server.url("/mcp"), "tok", "Sentry-Bearer", {{"X-MCP-Toolsets", "repos"}});
        TaskRunner::run(client.connect());
        TaskRunner::run(client.listTools());

        const QList<RecordedRequest> &requests = server.requests();
        QCOMPARE(requests.size(), 3);
        const RecordedRequest &initialize = requests[0];
        QCOMPARE(initialize.json()["method"], "initialize");
        QCOMPARE(initialize.json()["id"], 1);
        QCOMPARE(initialize.headers.value("authorization"), "Sentry-Bearer tok");
        QCOMPARE(initialize.headers.value("x-mcp-toolsets"), "repos");
        QCOMPARE(initialize.headers.value("accept"), "application/json, text/event-stream");
        // The protocol version and the session id are known only once the server has answered
        // initialize, so the first request can't carry them.
        QVERIFY(!initialize.headers.contains("mcp-protocol-version"));
        QVERIFY(!initialize.headers.contains("mcp-session-id"));

        const RecordedRequest &initialized = requests[1];
        QCOMPARE(initialized.json()["method"], "notifications/initialized");
        // In JSON-RPC a message without an id is a notification and gets no reply. It uses up no
        // number either, which is why the tool list below has id 2.
        QVERIFY(!initialized.json().contains("id"));
        QVERIFY(!initialized.json().contains("params"));
        QCOMPARE(initialized.headers.value("mcp-protocol-version"), "2025-06-18");
        QCOMPARE(initialized.headers.value("mcp-session-id"), "s-1");
        QCOMPARE(requests[2].json()["id"], 2);
        // The first page has no cursor to send, yet params is present as an empty object; a
        // missing member would not compare equal.
        QCOMPARE(requests[2].json()["params"], QJsonObject());
    }

    void eventStreamRepliesAreReadUpToTheirId_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<bool>("keepOpen");
        QTest::addColumn<QString>("expected"); // the listed tool names, or the error text
        // The id is 2 because initialize took 1. The client must pick this message out of whatever
        // else the stream holds.
        const QByteArray reply = R"(data: {"jsonrpc":"2.0","id":2,"result":{"tools":[{"name":"found"}]}})";
        // Before the reply come a notification without an id, a reply to another id and a comment
        // line, which starts with a colon. None of them may end the read.
        QTest::newRow("other messages come first")
            << QByteArray("event: message\ndata: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\"}\n\n"
                          "data: {\"jsonrpc\":\"2.0\",\"id\":7,\"result\":{}}\n\n: comment\n" + reply + "\n\n")
            << 0 << false << "found";
        // Pieces of five bytes also split a line end: "event: message" and its CR fill exactly
        // three pieces, so the LF opens the fourth.
        QTest::newRow("CR LF line ends, in small pieces")
            << QByteArray("event: message\r\n" + reply + "\r\n\r\n") << 5 << false << "found";
        // The stream never ends by itself, so the read has to finish on the matching reply and not
        // wait for the connection to close.
        QTest::newRow("the server keeps the stream open") << QByteArray(reply + "\n\n") << 0 << true << "found";
        // The event-stream format joins data lines with a line feed. It falls between two JSON
        // members here, where it is mere white space.
        QTest::newRow("data over several lines is joined")
            << QByteArray("data: {\"jsonrpc\":\"2.0\",\"id\":2,\ndata: \"result\":{\"tools\":[{\"name\":\"joined\"}]}}\n\n")
            << 0 << false << "joined";
        // Joined as one event, these three lines would not be a single JSON document. The reply is
        // found only if each line is also tried as a message of its own.
        QTest::newRow("messages without blank lines between them")
            << QByteArray("data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\"}\n"
                          "data: {\"jsonrpc\":\"2.0\",\"id\":7,\"result\":{}}\n" + reply + "\n")
            << 0 << false << "found";
        // Neither a reply with id 3 nor text that isn't JSON answers request 2, so the end of the
        // stream turns into an error.
        QTest::newRow("no message with the id")
            << QByteArray("data: {\"jsonrpc\":\"2.0\",\"id\":3,\"result\":{}}\n\ndata: not json\n\n") << 0 << false
            << "Got a response that didn't look like a valid MCP reply.";
        // The byte 0xFF can't occur in UTF-8, so the message is unreadable and the stream ends
        // without a reply.
        QTest::newRow("bytes that are not UTF-8") << QByteArray("data: {\"a\":\"\xff\"}\n\n") << 0 << false
                                                  << "Got a response that didn't look like a valid MCP reply.";
        // Events larger than a few kilobytes are read apart from the lines, and the lines after them read on.
        const QByteArray large(300 * 1024, 'l');
        const QByteArray largeReply = "data: {\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{\"tools\":[{\"name\":\"large\",\"description\":\""
                                      + large + "\"}]}}";
        QTest::newRow("a large message, then the reply in the same piece")
            << QByteArray("data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/message\",\"params\":{\"data\":\"" + large
                          + "\"}}\n\n" + reply + "\n\n")
            << 0 << false << "found";
        // The 307200 bytes of description plus the JSON around them need five pieces of 65536
        // bytes. The open stream again means that only the reply itself can end the read.
        QTest::newRow("a large reply, the stream kept open") << QByteArray(largeReply + "\n\n") << 64 * 1024 << true << "large";
        QTest::newRow("a large reply of lines without blank lines between them")
            << QByteArray("data: {\"jsonrpc\":\"2.0\",\"id\":7,\"result\":{}}\n" + largeReply + "\n\n") << 0 << false << "large";
        // No line feed follows the data line, so the end of the stream has to complete it.
        QTest::newRow("a large reply ended by the stream") << largeReply << 0 << false << "large";
    }

    void eventStreamRepliesAreReadUpToTheirId()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, pieceSize);
        QFETCH(bool, keepOpen);
        QFETCH(QString, expected);
        ScriptedHttpServer server;
        ScriptedResponse events = ScriptedResponse::eventStream(stream, pieceSize);
        if (keepOpen)
            events.ending = ScriptedResponse::Ending::KeepOpen;
        server.script("POST", "/mcp", {ScriptedResponse::json(200, initializeReply), ScriptedResponse::json(202, {}), events});
        MCPHttpClient client(server.url("/mcp"), "tok", "Bearer", {});
        TaskRunner::run(client.connect());
        QString listed;
        // When listing throws, the names stay empty and the error text is filled. One expected
        // column can therefore hold either outcome.
        const QString error = mcpErrorText([&] { listed = namesOf(TaskRunner::run(client.listTools())).join(","); });
        QCOMPARE(error.isEmpty() ? listed : error, expected);
    }

    // Services that never stop handing over: each read ends at its limit with a text for the user.
    void hostileServicesEndAtTheirLimits_data()
    {
        using namespace std::chrono_literals;
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("calls"); // a tool call, else the tool list
        QTest::addColumn<MCPLimits>("limits");
        QTest::addColumn<QString>("expected");
        // The reply limit is 8 MB and the tool list limit 4 MB, so pages that are each acceptable
        // can still add up to too much.
        const MCPLimits bySize{8 * 1024 * 1024, 4 * 1024 * 1024, 60s, 60s};
        // The sizes are generous and only the last time is short, so the row using it shows that
        // this field limits a tool call.
        const MCPLimits byTime{128 * 1024 * 1024, 16 * 1024 * 1024, 60s, 2s};
        const QString listTooLarge = "The service's tool list was larger than 4 MB, so it was not read to its end.";
        // A single page of about 1 MB stays far below the 8 MB reply limit. The total over the
        // pages passes 4 MB after a handful of them, long before the hundredth.
        QTest::newRow("a hundred pages of 1 MB descriptions") << "/fat-pages" << false << bySize << listTooLarge;
        // Bytes keep arriving here, so a timer restarted by each one would never fire. The limit
        // has to cover the call as a whole.
        QTest::newRow("keep-alives only in a tool call")
            << "/keep-alive" << true << byTime << "The service did not finish answering within 2 seconds, so the call was stopped.";
        QTest::newRow("keep-alives only in the tool list")
            << "/keep-alive" << false << MCPLimits{bySize.maxReplyBytes, bySize.maxToolListBytes, 2s, 2s}
            << "The service did not finish answering within 2 seconds, so connecting was stopped.";
    }

    void hostileServicesEndAtTheirLimits()
    {
        SKIP_WITHOUT_MCP_PEERS(m_peers);
        QFETCH(QString, path);
        QFETCH(bool, calls);
        QFETCH(MCPLimits, limits);
        QFETCH(QString, expected);
        MCPHttpClient client(m_peers.url(path), "tok", "Bearer", {}, limits);
        TaskRunner::run(client.connect());
        // The 60 seconds given to the runner are far more than the 2 seconds of the time rows, so
        // the client's own limit is the one that ends the wait.
        QCOMPARE(failureText([&] {
                     if (calls)
                         TaskRunner::run(client.callTool("t", {}, {}), std::chrono::seconds(60));
                     else
                         TaskRunner::run(client.listTools(), std::chrono::seconds(60));
                 }),
                 expected);
    }

    void dataLinesWithoutAnEndStopAtTheReplyLimit_data()
    {
        QTest::addColumn<bool>("inToolCall");
        QTest::addColumn<QString>("expected");
        // Both rows meet the same 4 MB limit; the text differs by what was being read when it was
        // reached.
        QTest::newRow("in a tool call") << true << "The service's reply was larger than 4 MB, so it was not read to its end.";
        QTest::newRow("in the tool list") << false << "The service's tool list was larger than 4 MB, so it was not read to its end.";
    }

    // An event stream of data lines with no blank line between them, far longer than the limit and still open
    // once it is sent: the lines count towards the reply's size, so the read stops there, and the process holds
    // the limit and the network's buffers meanwhile, not what the service sends beyond them.
    void dataLinesWithoutAnEndStopAtTheReplyLimit()
    {
        using namespace std::chrono_literals;
        QFETCH(bool, inToolCall);
        QFETCH(QString, expected);
        QByteArray line = "data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/message\",\"params\":{\"data\":\"";
        // The four bytes taken off are the closing quote, the two braces and the line feed, which
        // makes each line exactly 1048576 bytes.
        line += QByteArray(1024 * 1024 - line.size() - 4, 'x') + "\"}}\n";
        ScriptedServerThread server([&](ScriptedHttpServer &scripted) {
            ScriptedResponse events = ScriptedResponse::eventStream({});
            // The list's elements share one implicitly shared buffer. The test measures the memory
            // of its own process, so 512 separate copies would drown what the client uses.
            events.pieces = QList<QByteArray>(512, line); // 512 MB, one buffer held
            // Chunked encoding announces no total length, so the client can notice the size only
            // by counting what it has read.
            events.chunkedEncoding = true;
            events.ending = ScriptedResponse::Ending::KeepOpen;
            scripted.script("POST", "/mcp", {ScriptedResponse::json(200, initializeReply), ScriptedResponse::json(202, {}), events});
        });
        MCPHttpClient client(server.url("/mcp"), "tok", "Bearer", {}, MCPLimits{4 * 1024 * 1024, 4 * 1024 * 1024, 60s, 60s});
        TaskRunner::run(client.connect());
        // Done after connecting, so that peaks of earlier tests and of the handshake don't count
        // towards the growth measured below.
        resetPeakResidentMemory();
        const double before = residentMegabytes();
        QCOMPARE(failureText([&] {
                     if (inToolCall)
                         TaskRunner::run(client.callTool("t", {}, {}), std::chrono::seconds(60));
                     else
                         TaskRunner::run(client.listTools(), std::chrono::seconds(60));
                 }),
                 expected);
        const double grown = peakResidentMegabytes() - before;
        // The allowance is 64 MB plus what the allocator has set aside, well above the 4 MB limit
        // but far below the 512 MB on offer. A client that kept buffering would exceed it.
        QVERIFY2(grown < 64 + allocatorSetAsideMegabytes(), qPrintable(QStringLiteral("the peak grew by %1 MB").arg(grown)));
    }

    void longDescriptionsAreCut()
    {
        ScriptedHttpServer server;
        // Ten characters more than the bound, so the cut has to drop exactly those ten and keep
        // the beginning.
        const QString description(MCPReplies::maxDescriptionCharacters + 10, 'w');
        const QJsonObject page{{"jsonrpc", "2.0"}, {"id", 2},
                               {"result", QJsonObject{{"tools", QJsonArray{QJsonObject{{"name", "wordy"}, {"description", description}}}}}}};
        server.script("POST", "/mcp", {ScriptedResponse::json(200, initializeReply), ScriptedResponse::json(202, {}),
                                       ScriptedResponse::json(200, QJsonDocument(page).toJson())});
        MCPHttpClient client(server.url("/mcp"), "tok", "Bearer", {});
        TaskRunner::run(client.connect());
        // value(0) gives a default tool if the list is empty, so a missing tool fails the
        // comparison instead of reading out of range.
        QCOMPARE(TaskRunner::run(client.listTools()).value(0).description,
                 description.left(MCPReplies::maxDescriptionCharacters));
    }

    void errorRepliesAndUnconnectedCalls()
    {
        ScriptedHttpServer server;
        server.script("POST", "/mcp",
                      {ScriptedResponse::json(200, initializeReply), ScriptedResponse::json(202, {}),
                       ScriptedResponse::json(200, R"({"jsonrpc":"2.0","id":2,"error":{"code":"x"}})"),
                       ScriptedResponse::json(200, R"({"jsonrpc":"2.0","id":3,"error":{"code":-30,"message":" "}})")});
        MCPHttpClient client(server.url("/mcp"), "tok", "Bearer", {});
        // A call before connecting throws without sending anything. It uses up neither a scripted
        // reply nor a request id, so after the handshake the two calls below still match ids 2 and
        // 3.
        QCOMPARE(mcpErrorText([&] { TaskRunner::run(client.callTool("t", {}, {})); }), "Not connected yet.");
        QCOMPARE(server.requests().size(), 0);
        TaskRunner::run(client.connect());
        // An error whose code is not a number, then one whose message is blank: neither leaves a text that
        // says nothing.
        for (const int expectedCode : {0, -30}) {
            try {
                TaskRunner::run(client.callTool("t", {}, {}));
                QFAIL("expected an error reply");
            } catch (const MCPError &error) {
                QCOMPARE(error.text(), "Unknown MCP error");
                // The code "x" is no number and is reported as 0, while -30 is kept even though
                // its message of one space is replaced by the general text.
                QCOMPARE(error.rpcCode(), expectedCode);
            }
        }
    }

private:
    // Started once and shared by the test functions; the script ends when the test object is
    // destroyed.
    MCPPeerServers m_peers;
};
OVRI_TEST(MCPClientTest);

#include "tst_mcpclient.moc"
