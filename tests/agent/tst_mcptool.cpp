/*
 * Feeds whole assistant replies to the agent's tool step and checks what a block asking for a
 * connected service's tool leads to. The services are entries in the fixture's connection store,
 * backed by a client that records calls and gives a preset answer or error. The checks follow a
 * call along its path: the refusals made before anything is sent, the question put to the user,
 * the call itself, and the cutting and labelling of the answer. Besides the results text they
 * compare console lines and activity labels, because a refusal must leave both untouched while a
 * real call writes to both.
 */
#include "ToolBlockText.h"
#include "ToolStepFixture.h"
#include "mcp/MCPError.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

namespace {


// Text that is broken or holds an array gives an empty object rather than an error, so a typo in a
// literal passed here shows up later as missing keys.
QJsonObject json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// A connected service's client: records each call and answers with the result or error it is given.
class ScriptedClient : public MCPClient {
public:
    // Appended before the error is looked at, so a call that throws is recorded too. An empty list
    // therefore proves that the client was never reached.
    QList<std::pair<QString, QJsonObject>> calls;
    MCPToolResult answer{{MCPContentBlock::text("created #7")}, false};
    // While set, it wins over the answer for all calls. It isn't cleared by throwing.
    std::optional<MCPError> error;

    // The co_return makes this a coroutine, so the throw is kept in the task and comes out where
    // the task is awaited, not where callTool is called.
    QCoro::Task<MCPToolResult> callTool(QString name, QJsonObject arguments, CancellationToken) override
    {
        calls.append({name, arguments});
        if (error)
            throw *error;
        MCPToolResult result = answer; // co_return of a member would move it away
        co_return result;
    }
};

// The required list names title before repo on purpose of comparison: the expected texts say
// "repo, title", so they can't simply be echoing the order of this array.
const MCPTool createIssue{"create_issue", "Opens an issue",
                          json(R"({"properties": {"repo": {"type": "string"}, "title": {"type": "string"},
                                    "labels": {"type": "array"}},
                                   "required": ["title", "repo"]})")};
// Required parameters come first and optional ones after them, which is why labels is last
// although it sorts before repo. There is no line break at the end, because the guide closes the
// section it is added to.
const QString guide = "Parameters for create_issue:\n  repo (string, required)\n  title (string, required)\n"
                      "  labels (array)";

// Both names go between quotes without escaping, so they must not contain a quote themselves. The
// body is passed on untouched, which lets the tests send broken JSON.
QString call(const QString &server, const QString &tool, const QString &body)
{
    return fenced("ovri:mcp server=\"" + server + "\" tool=\"" + tool + "\"", body);
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. The helper connect stands outside the slots so that it isn't run as a test. Its name
// hides QObject::connect inside this class, which is why denyingACall has to write the qualified
// name.
class MCPToolTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedClient> connect(ToolStepFixture &chat, const QString &server, QList<MCPTool> tools)
    {
        // The store and the caller share this one client, so a test can still set its answer or
        // error after connecting and can read its calls once the reply has been executed.
        auto client = std::make_shared<ScriptedClient>();
        chat.connections.setConnection(server, {MCPConnectionStore::ConnectionState::connected(), tools, client});
        return client;
    }

private slots:
    void checksBeforeTheCall_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("section");
        // Without a tool name the heading has nothing to show and falls back to "mcp".
        QTest::addRow("no tool attribute")
            << fenced("ovri:mcp server=\"linear\"", "{}")
            << "### mcp\nERROR: missing server=\"...\" and/or tool=\"...\" attribute — e.g. ```ovri:mcp "
               "server=\"github\" tool=\"create_issue\"";
        // The test does register github, but in a failed state. It is refused like an unknown id
        // and left out of the list, whereas notion is listed although it has no tools.
        QTest::addRow("service not connected")
            << call("github", "create_issue", "{}")
            << "### create_issue\nERROR: \"github\" isn't a connected service — nothing was called. The connected "
               "server ids are: \"linear\", \"notion\".";
        QTest::addRow("service id in capitals") << call("GitHub", "x", "{}")
                                                << "### x\nERROR: \"GitHub\" isn't a connected service — nothing was "
                                                   "called. The connected server ids are: \"linear\", \"notion\".";
        // Tool names are matched with their case. The message calls the service by its display
        // name, Linear, but lists the tools exactly as they must be written.
        QTest::addRow("tool name differs in case")
            << call("linear", "Create_Issue", "{}")
            << "### Create_Issue\nERROR: Linear has no tool named \"Create_Issue\" — nothing was called. Its tools are "
               "exactly: create_issue, search";
        // An empty tool list leaves nothing after the colon, so the expected text ends in a space.
        QTest::addRow("service without tools")
            << call("notion", "search", "{}")
            << "### search\nERROR: Notion has no tool named \"search\" — nothing was called. Its tools are exactly: ";
        // Valid JSON isn't enough, the top level has to be an object; an array gets the same
        // message as a body that breaks off.
        QTest::addRow("body is an array")
            << call("linear", "create_issue", "[1]")
            << "### create_issue\nERROR: the block body wasn't a valid JSON object — nothing was called.\n" + guide;
        QTest::addRow("body is broken")
            << call("linear", "create_issue", "{\"repo\": ")
            << "### create_issue\nERROR: the block body wasn't a valid JSON object — nothing was called.\n" + guide;
        QTest::addRow("one required argument missing")
            << call("linear", "create_issue", "{\"repo\": \"x\"}")
            << "### create_issue\nERROR: missing required argument: title — nothing was called.\n" + guide;
        // A blank body counts as an empty object and not as broken JSON, so it gets as far as the
        // check for required arguments. Two missing names also switch the message to the plural.
        QTest::addRow("white space only body")
            << call("linear", "create_issue", "  \n ")
            << "### create_issue\nERROR: missing required arguments: repo, title — nothing was called.\n" + guide;
    }
    void checksBeforeTheCall()
    {
        QFETCH(QString, reply);
        QFETCH(QString, section);
        ToolStepFixture chat;
        chat.alwaysAllow.setEnabled(false); // nothing here may reach the gate
        // The tools are listed in the error as create_issue, search, so both must be registered
        // here. The second one has neither description nor schema.
        const auto linear = connect(chat, "linear", {createIssue, MCPTool{"search", {}, {}}});
        connect(chat, "notion", {});
        chat.connections.setConnection("github", {MCPConnectionStore::ConnectionState::failed("no"), {}, {}});
        QCOMPARE(chat.execute(reply)->resultsText, H + section);
        // The results text alone wouldn't show a side effect. These four checks establish that a
        // refused block calls nothing, prints nothing, shows no activity and leaves no question
        // open.
        QVERIFY(linear->calls.isEmpty());
        QVERIFY(chat.context.console.isEmpty());
        QVERIFY(chat.context.activity.isEmpty());
        QVERIFY(!chat.gates.pendingMCPCallConfirmation());
    }

    // With no service at all the list of ids reads "(none)", unlike the list of tools, which is
    // simply left blank when empty.
    void nothingConnected()
    {
        ToolStepFixture chat;
        QCOMPARE(chat.execute(call("github", "create_issue", "{}"))->resultsText,
                 H + "### create_issue\nERROR: \"github\" isn't a connected service — nothing was called. The "
                     "connected server ids are: (none).");
    }

    void aCallThatWorks()
    {
        ToolStepFixture chat;
        const auto github = connect(chat, "github", {createIssue});
        // The first block has a null title: the key is present, so the argument counts as given
        // and the null is sent on. The second block uses the short form, with the service id in
        // the block's name instead of a server attribute.
        const auto result = chat.execute(call("github", "create_issue", "{\"repo\": \"x\", \"title\": null}") +
                                         fenced("ovri:github tool=\"create_issue\"", "{\"repo\": \"y\", \"title\": \"t\"}"));
        QCOMPARE(result->resultsText, H + "### create_issue\nOK:\ncreated #7\n\n### create_issue\nOK:\ncreated #7");
        QCOMPARE(github->calls.size(), 2);
        QCOMPARE(github->calls.first().first, "create_issue");
        QCOMPARE(github->calls.first().second, json(R"({"repo": "x", "title": null})"));
        QCOMPARE(chat.context.console, QStringList(2, "status: ✓ GitHub: create_issue\n"));
        // The label goes back to "(none)" after each call, even when another one follows at once,
        // so two calls make four entries.
        QCOMPARE(chat.context.activity,
                 QStringList({"Running GitHub: create_issue…", "(none)", "Running GitHub: create_issue…", "(none)"}));
    }

    void answersOfTheTool_data()
    {
        QTest::addColumn<MCPToolResult>("answer");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("console");
        const QString note = "\n…(truncated — ask a narrower question if you need what's past this point)";
        // The limit itself is 12000 characters and is inclusive: this text passes whole, and one
        // more character brings the cut and the note.
        const QString exactly = QString(12000, 'x');
        QTest::addRow("no text content") << MCPToolResult{{MCPContentBlock::other("image")}, false}
                                         << "OK:\n(no text content returned)" << "status: ✓ GitHub: create_issue\n";
        QTest::addRow("exactly the limit") << MCPToolResult{{MCPContentBlock::text(exactly)}, false} << "OK:\n" + exactly
                                           << "status: ✓ GitHub: create_issue\n";
        QTest::addRow("one past the limit")
            << MCPToolResult{{MCPContentBlock::text(exactly + "y")}, false} << "OK:\n" + exactly + note
            << "status: ✓ GitHub: create_issue\n";
        // To a reader this is one letter, but it has 100001 code units, so a limit that counts
        // visible characters would let it all through. The expected cut is at 48000 units, four
        // times 12000, leaving the letter and 47999 marks.
        const QString marks = "e" + QString(100'000, QChar(0x301));
        QTest::addRow("one character of many marks")
            << MCPToolResult{{MCPContentBlock::text(marks)}, false} << "OK:\n" + marks.left(48000) + note
            << "status: ✓ GitHub: create_issue\n";
        // A failure whose text points to the arguments gets the parameter guide added, so that the
        // next attempt can be corrected. "rate limited" in the next row doesn't, since other
        // arguments wouldn't help.
        QTest::addRow("failure about its arguments")
            << MCPToolResult{{MCPContentBlock::text("Invalid repo")}, true}
            << "ERROR (tool reported failure):\nInvalid repo\n" + guide << "stderr: ✗ GitHub: create_issue — tool error\n";
        QTest::addRow("failure of another kind")
            << MCPToolResult{{MCPContentBlock::text("rate limited")}, true} << "ERROR (tool reported failure):\nrate limited"
            << "stderr: ✗ GitHub: create_issue — tool error\n";
        // The first block fills the limit, so "bad params" is cut from what is shown. The guide is
        // expected all the same, which means the wording has to be examined before the text is
        // cut.
        QTest::addRow("trigger word past the cut")
            << MCPToolResult{{MCPContentBlock::text(exactly), MCPContentBlock::text("bad params")}, true}
            << "ERROR (tool reported failure):\n" + exactly + note + "\n" + guide
            << "stderr: ✗ GitHub: create_issue — tool error\n";
    }
    void answersOfTheTool()
    {
        QFETCH(MCPToolResult, answer);
        QFETCH(QString, section);
        QFETCH(QString, console);
        ToolStepFixture chat;
        // The answer is replaced after connecting, which works because the returned client is the
        // one the store holds.
        connect(chat, "github", {createIssue})->answer = answer;
        QCOMPARE(chat.execute(call("github", "create_issue", "{\"repo\": \"x\", \"title\": \"t\"}"))->resultsText,
                 H + "### create_issue\n" + section);
        QCOMPARE(chat.context.console, QStringList{console});
    }

    void aCallThatThrows()
    {
        ToolStepFixture chat;
        // An exception is worded differently from an answer flagged as failed: there is no "tool
        // reported failure" line and no guide, and the console gets the error's own message.
        connect(chat, "github", {createIssue})->error = MCPError::httpError(502);
        const auto result = chat.execute(call("github", "create_issue", "{\"repo\": \"x\", \"title\": \"t\"}"));
        QCOMPARE(result->resultsText, H + "### create_issue\nERROR: The server returned an error (HTTP 502). Try again "
                                          "in a moment.");
        QCOMPARE(chat.context.console, QStringList{"stderr: ✗ GitHub: create_issue — The server returned an error "
                                                   "(HTTP 502). Try again in a moment.\n"});
        // The activity label has to be cleared on this path too, or it would stay on screen after
        // the failure.
        QCOMPARE(chat.context.activity, QStringList({"Running GitHub: create_issue…", "(none)"}));

        // A connection that lost its client.
        chat.connections.setConnection("github", {MCPConnectionStore::ConnectionState::connected(), {createIssue}, {}});
        // The replaced entry is still connected and still lists the tool, so the checks before the
        // call pass and it is the null client that ends the call.
        QCOMPARE(chat.execute(call("github", "create_issue", "{\"repo\": \"x\", \"title\": \"t\"}"))->resultsText,
                 H + "### create_issue\nERROR: Not connected yet.");
    }

    void denyingACall()
    {
        ToolStepFixture chat;
        chat.alwaysAllow.setEnabled(false);
        const auto github = connect(chat, "github", {createIssue});
        QStringList asked;
        // The signal is also emitted when a question is taken away, and then there is nothing
        // pending, hence the early return.
        QObject::connect(&chat.gates, &ConfirmationGates::pendingMCPCallConfirmationChanged, &chat.gates, [&] {
            const auto pending = chat.gates.pendingMCPCallConfirmation();
            if (!pending)
                return;
            asked << pending->serverDisplayName + " " + pending->tool + " " + pending->argumentsJSON;
            // The first question is denied and the second allowed. The two blocks are identical,
            // so the answer alone decides which one runs, and the first refusal must not carry
            // over to the second.
            const bool allow = asked.size() == 2;
            // The answer is queued so that the gate finishes announcing the question before it is
            // answered. By then this handler has returned, so allow has to be captured by value.
            QMetaObject::invokeMethod(&chat.gates, [&chat, allow] { chat.gates.respondToMCPCallConfirmation(allow); },
                                      Qt::QueuedConnection);
        });
        // The dialog shows what is sent: the parsed object, where a repeated key has the value that is sent.
        const QString body = "{\"repo\": \"x\", \"title\": \"shown\", \"title\": \"t\"}";
        const auto result = chat.execute(call("github", "create_issue", body) + call("github", "create_issue", body));
        QCOMPARE(result->resultsText, H + "### create_issue\nSkipped — you didn't allow this action.\n\n"
                                          "### create_issue\nOK:\ncreated #7");
        // Of the two blocks just the allowed one reaches the client.
        QCOMPARE(github->calls.size(), 1);
        const QString sent = QString::fromUtf8(QJsonDocument(github->calls.first().second).toJson(QJsonDocument::Compact));
        QCOMPARE(sent, "{\"repo\":\"x\",\"title\":\"t\"}");
        // Both questions must show the very text that was sent, with title "t" and without the
        // overwritten "shown".
        QCOMPARE(asked, QStringList(2, "GitHub create_issue " + sent));
        QCOMPARE(chat.context.console,
                 QStringList({"stderr: ✗ GitHub: create_issue — not allowed\n", "status: ✓ GitHub: create_issue\n"}));
    }
};
OVRI_TEST(MCPToolTest);

#include "tst_mcptool.moc"
