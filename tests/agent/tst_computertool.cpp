/*
 * Feeds ovri:computer blocks to a ToolStepFixture and compares the exact result text the model
 * gets back. A block passes the Computer Control switch, the tool name, the JSON body and the
 * required arguments in that order, and the first failure ends it before the desktop is reached.
 * What passes may still wait at the confirmation gate, then goes to the fixture's desktop, which
 * records the call and returns desktopAnswer. Console and activity lines are recorded in the
 * fixture's context, so the tests can also show which steps stay silent.
 */
#include "ToolBlockText.h"
#include "ToolStepFixture.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

namespace {


// The body is passed on as it stands, so a row can hand in broken JSON on purpose.
QString computer(const QString &tool, const QString &body)
{
    return fenced("ovri:computer tool=\"" + tool + "\"", body);
}

} // namespace

class ComputerToolTest : public QObject {
    Q_OBJECT

private slots:
    void computerControlIsOff()
    {
        ToolStepFixture chat;
        const QString off = "### computer\nERROR: Computer Control is turned off (Settings → Computer Control) — nothing "
                            "was done.";
        // A good call, a block without a tool name and an unknown tool with a broken body all get
        // the same answer under the same heading, because the switch is checked before anything in
        // the block is looked at.
        const auto result = chat.execute(computer("run_shell", "{\"command\": \"ls\"}") + fenced("ovri:computer", "{}") +
                                         computer("nope", "["));
        QCOMPARE(result->resultsText, H + off + "\n\n" + off + "\n\n" + off);
        QVERIFY(chat.desktopCalls.isEmpty());
        QVERIFY(!chat.gates.pendingDesktopCallConfirmation());
    }

    void checksBeforeTheCall_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("section");
        QTest::addRow("no tool attribute")
            << fenced("ovri:computer", "{}")
            << "### computer\nERROR: missing tool=\"...\" attribute — e.g. ```ovri:computer tool=\"list_directory\"";
        // The message is compared word for word, so a tool added to it or a changed order fails
        // both unknown-name rows.
        const QString tools = "list_directory, move_item, create_folder, trash_item, run_shell, open_app, quit_app, "
                              "open_url, open_path";
        // Tool names match by exact case, and the heading repeats the name as the model wrote it.
        QTest::addRow("name differs in case") << computer("List_Directory", "{}")
                                              << "### List_Directory\nERROR: no computer tool named \"List_Directory\" "
                                                 "— nothing was done. The tools are exactly: " + tools;
        // Both name and body are wrong here; the name is reported, which pins the order of the two
        // checks.
        QTest::addRow("unknown tool, broken body")
            << computer("rm", "{") << "### rm\nERROR: no computer tool named \"rm\" — nothing was done. The tools are "
                                      "exactly: " + tools;
        // An array, a bare string and a cut-off object: valid JSON is not enough, the top level
        // has to be an object.
        for (const char *body : {"[1]", "\"path\"", "{\"path\": "})
            QTest::addRow("body %s", body) << computer("list_directory", body)
                                           << "### list_directory\nERROR: the block body wasn't a valid JSON object — "
                                              "nothing was done.";
        // An empty body counts as an object without arguments, so the complaint is about path and
        // not about JSON.
        QTest::addRow("empty body") << computer("list_directory", "")
                                    << "### list_directory\nERROR: missing required argument: path — nothing was done.";
        // Whitespace alone is treated like an empty body. With two names missing the message
        // switches to the plural and lists them in order.
        QTest::addRow("only line breaks") << computer("move_item", " \n \n")
                                          << "### move_item\nERROR: missing required arguments: from, to — nothing "
                                             "was done.";
        // Only the argument that is missing is named, and the wording goes back to the singular.
        QTest::addRow("one of two") << computer("move_item", "{\"from\": \"/a\"}")
                                    << "### move_item\nERROR: missing required argument: to — nothing was done.";
    }
    void checksBeforeTheCall()
    {
        QFETCH(QString, reply);
        QFETCH(QString, section);
        ToolStepFixture chat;
        // Without this each row would stop at the switched-off message and never reach the check
        // it is about.
        chat.desktopControl.setEnabled(true);
        QCOMPARE(chat.execute(reply)->resultsText, H + section);
        QVERIFY(chat.desktopCalls.isEmpty());
        // A call refused by these checks leaves no trace for the user either: the error goes to
        // the model alone.
        QVERIFY(chat.context.console.isEmpty());
        QVERIFY(chat.context.activity.isEmpty());
    }

    // Listing never asks; a null argument still counts as given, and the tool judges it.
    void aCallThatRuns()
    {
        ToolStepFixture chat;
        chat.desktopControl.setEnabled(true);
        chat.desktopAnswer = {false, "a.txt\nb.txt"};
        const auto result = chat.execute(computer("list_directory", "{\"path\": null}"));
        QCOMPARE(result->resultsText, H + "### list_directory\nOK:\na.txt\nb.txt");
        QCOMPARE(chat.desktopCalls.size(), 1);
        QCOMPARE(chat.desktopCalls.first().first, DesktopTool::list_directory);
        QCOMPARE(chat.desktopCalls.first().second, QJsonDocument::fromJson(R"({"path": null})").object());
        // The console shows the readable title, while the heading for the model keeps the tool's
        // name list_directory.
        QCOMPARE(chat.context.console, QStringList{"status: ✓ computer: List directory\n"});
        // The activity is set before the call and cleared after it, hence two entries.
        QCOMPARE(chat.context.activity, QStringList({"Running List directory…", "(none)"}));
    }

    void answersOfTheTool_data()
    {
        QTest::addColumn<DesktopResult>("answer");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("console");
        const QString exactly(12000, 'x');
        // The limit covers the tool's own text: 12000 characters pass whole although the "OK:"
        // line comes on top.
        QTest::addRow("exactly the limit") << DesktopResult{false, exactly} << "OK:\n" + exactly
                                           << "status: ✓ computer: Move to Trash\n";
        // With 12001 characters the final y is dropped, the 12000 x stay, and the note follows on
        // a line of its own. The console still reports success.
        QTest::addRow("one past it") << DesktopResult{false, exactly + "y"}
                                     << "OK:\n" + exactly + "\n…(truncated — ask a narrower question if you need "
                                                            "what's past this point)"
                                     << "status: ✓ computer: Move to Trash\n";
        // The first field of DesktopResult marks failure: it turns OK into ERROR and sends the
        // console line to stderr.
        QTest::addRow("the tool failed") << DesktopResult{true, "No such file"} << "ERROR:\nNo such file"
                                         << "stderr: ✗ computer: Move to Trash\n";
    }
    void answersOfTheTool()
    {
        QFETCH(DesktopResult, answer);
        QFETCH(QString, section);
        QFETCH(QString, console);
        ToolStepFixture chat;
        chat.desktopControl.setEnabled(true);
        // Trashing needs consent and nothing in this test answers a prompt, so the chat is
        // approved beforehand.
        chat.gates.approvals().add(ApprovedConversations::Kind::desktop, *chat.context.chatId);
        chat.desktopAnswer = answer;
        QCOMPARE(chat.execute(computer("trash_item", "{\"path\": \"/tmp/x\"}"))->resultsText,
                 H + "### trash_item\n" + section);
        QCOMPARE(chat.context.console, QStringList{console});
    }

    // Acting on the computer asks whatever the always-allow switch says.
    void denyingAnAction()
    {
        ToolStepFixture chat;
        chat.desktopControl.setEnabled(true);
        QVERIFY(chat.alwaysAllow.isEnabled());
        QStringList asked;
        QObject::connect(&chat.gates, &ConfirmationGates::pendingDesktopCallConfirmationChanged, &chat.gates, [&] {
            const auto pending = chat.gates.pendingDesktopCallConfirmation();
            // The signal also fires when the request is cleared; only its appearance is to be
            // noted and answered.
            if (!pending)
                return;
            asked << pending->summary + " | " + pending->detail.value_or("-");
            // Queued, so the answer comes from the event loop once the gate's signal has returned,
            // as a press in a dialog would, and not from inside the emission.
            QMetaObject::invokeMethod(&chat.gates, [&chat] {
                chat.gates.respondToDesktopCallConfirmation(DesktopConfirmDecision::deny);
            }, Qt::QueuedConnection);
        });
        const auto result = chat.execute(computer("run_shell", "{\"command\": \"ls ~\"}") +
                                         computer("list_directory", "{\"path\": \"~\"}"));
        // A denial skips its own block only; the listing after it still runs.
        QCOMPARE(result->resultsText,
                 H + "### run_shell\nSkipped — you didn't allow this action.\n\n### list_directory\nOK:\ndone");
        QCOMPARE(asked, QStringList{"Run: ls ~ | ls ~"});
        QCOMPARE(chat.context.console, QStringList({"stderr: ✗ computer: Run shell command — not allowed\n",
                                                    "status: ✓ computer: List directory\n"}));
        // The denied command never counted as running, so only the listing shows up here.
        QCOMPARE(chat.context.activity, QStringList({"Running List directory…", "(none)"}));
    }
};
OVRI_TEST(ComputerToolTest);

#include "tst_computertool.moc"
