/*
 * Checks what the tool executor makes of a reply: the results text, the console lines and the
 * activity values. Apart from the JSON body test, each test goes through `execute`, which builds a
 * new chat around the earlier messages, runs the executor once and copies out what it left. The
 * rows of `results_data` are compared by `results`; the tests after it cover size limits, JSON
 * bodies and cancellation.
 */
#include "AgentTestSupport.h"
#include "ToolBlockText.h"
#include "FakeAgentToolContext.h"
#include "agent/AgentToolExecutor.h"
#include "agent/ConfirmationGates.h"
#include "agent/ToolArguments.h"
#include "app/AlwaysAllowStore.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QTest>

namespace {


// The bodies "a" and "a\n" give the same block, since a line break is added only where it is
// missing.
QString block(const QString &info, const QString &body = {})
{
    return F + info + "\n" + body + (body.isEmpty() || body.endsWith('\n') ? "" : "\n") + F + "\n";
}

// The last marker has no line break after it. `block` adds one, and the row that leaves its edit
// open adds its own.
QString editBody(const QString &search, const QString &replace)
{
    return "<<<<<<< SEARCH\n" + search + "\n=======\n" + replace + "\n>>>>>>> REPLACE";
}

// The message flags keep their defaults. A row that needs a user message or a tool result sets the
// flag on the returned message.
ChatMessage assistant(const QString &content)
{
    ChatMessage message;
    message.content = content;
    return message;
}

} // namespace


class AgentToolExecutorTest : public QObject {
    Q_OBJECT

    struct Run {
        // Has no value when the executor found nothing to answer, which differs from a result with
        // an error text.
        std::optional<AgentToolRun> result;
        QStringList console;
        QStringList activity;
    };

    // `setUp` is called once the earlier messages are in place and before the executor exists, so
    // it can still change or hook the context.
    Run execute(const QString &reply, const QList<ChatMessage> &earlier = {},
                CancellationToken cancellation = CancellationToken(), std::function<void(FakeAgentToolContext &)> setUp = {})
    {
        // Each object is built from those above it and all of them end with this call, so `Run`
        // takes copies of the lists.
        TestEnvironment environment;
        auto defaults = environment.openDefaults();
        AlwaysAllowStore alwaysAllow(*defaults);
        ConfirmationGates gates(*defaults, alwaysAllow);
        FakeAgentToolContext context(gates);
        context.earlierMessages = earlier;
        if (setUp)
            setUp(context);
        AgentToolExecutor executor(context);
        Run run;
        run.result = TaskRunner::run(executor.executeAgentTools(reply, cancellation));
        run.console = context.console;
        run.activity = context.activity;
        return run;
    }

private slots:
    // An `expected` without value means that nothing is sent back. The console lines are compared
    // in either case.
    void results_data()
    {
        QTest::addColumn<QList<ChatMessage>>("earlier");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::addColumn<QStringList>("console");
        using Messages = QList<ChatMessage>;
        using Text = std::optional<QString>;

        QTest::newRow("no fenced blocks") << Messages{} << "Just an answer." << Text() << QStringList();
        // Plain file blocks only write files, and a write gets no section in the results.
        QTest::newRow("untagged file blocks only")
            << Messages{} << block("python path=a.py", "x") + block("js file=b.js", "y") << Text() << QStringList();
        // Without a path the edit cannot be tied to a file, so the answer is the parse error
        // alone, without the results header and without a console line.
        QTest::newRow("edit without path only") << Messages{} << block("ovri:edit", editBody("a", "b"))
                                                << Text(AgentToolExecutor::parseErrorText()) << QStringList();
        QTest::newRow("unknown service without tool")
            << Messages{} << block("ovri:github", "{}") << Text(AgentToolExecutor::parseErrorText()) << QStringList();
        // Tagged writes reach the workspace; answering them with a parse error would only make the model
        // write them again.
        QTest::newRow("tagged writes only")
            << Messages{} << block("ovri:write path=a.txt", "a") + block("tavo:write path=b.txt", "b") << Text()
            << QStringList();
        // The readable write does not hide the broken block: the parse error is still sent.
        QTest::newRow("tagged write beside an unreadable tagged block")
            << Messages{} << block("ovri:write path=a.txt", "a") + block("ovri:edit", editBody("a", "b"))
            << Text(AgentToolExecutor::parseErrorText()) << QStringList();

        // Blocks take effect in the order of the reply. The write gives y = 2, the edit makes it y
        // = 3, and the read shows the edited text. The write itself adds neither a section nor a
        // console line.
        QTest::newRow("write, edit, read in one reply")
            << Messages{}
            << block("python path=app.py", "x = 1\ny = 2") + block("ovri:edit path=app.py", editBody("y = 2", "y = 3"))
                   + block("ovri:read path=app.py")
            << Text(H + "### edit app.py\nOK — replaced 1 occurrence. The file is now 2 lines.\n\n"
                        "### read app.py (2 lines)\nx = 1\ny = 3")
            << QStringList{"status: ✓ edited app.py\n", "status: read app.py\n"};
        // The line break before the closing fence does not count as a third line: after the edit
        // the file is "a" and "c", hence 2 lines.
        QTest::newRow("edit of a file written in an earlier reply")
            << Messages{assistant(block("txt path=notes.txt", "a\nb\n"))}
            << block("ovri:edit path=notes.txt", editBody("b", "c"))
            << Text(H + "### edit notes.txt\nOK — replaced 1 occurrence. The file is now 2 lines.")
            << QStringList{"status: ✓ edited notes.txt\n"};
        // The list joins both sources: a.txt comes from the earlier message, b.txt from the block
        // just before the edit.
        QTest::newRow("edit of a missing file lists the working paths")
            << Messages{assistant(block("txt path=a.txt", "a"))}
            << block("txt path=b.txt", "b") + block("ovri:edit path=c.txt", editBody("a", "b"))
            << Text(H + "### edit c.txt\nERROR: no file named c.txt exists. Files: a.txt, b.txt")
            << QStringList{"stderr: ✗ edit c.txt — no such file\n"};
        QTest::newRow("edit with no files at all")
            << Messages{} << block("ovri:edit path=c.txt", editBody("a", "b"))
            << Text(H + "### edit c.txt\nERROR: no file named c.txt exists. Files: ")
            << QStringList{"stderr: ✗ edit c.txt — no such file\n"};
        // An ambiguous edit is refused, not applied to the first match.
        QTest::newRow("edit matching twice")
            << Messages{assistant(block("txt path=a.txt", "x\nx"))} << block("ovri:edit path=a.txt", editBody("x", "y"))
            << Text(H + "### edit a.txt\nERROR: the SEARCH text appears 2 times — include more surrounding lines so it "
                        "matches exactly once.")
            << QStringList{"stderr: ✗ edit a.txt failed\n"};
        QTest::newRow("edit matching nothing")
            << Messages{assistant(block("txt path=a.txt", "x"))} << block("ovri:edit path=a.txt", editBody("z", "y"))
            << Text(H + "### edit a.txt\nERROR: the SEARCH text was not found in the file — it must match the current "
                        "contents exactly (check whitespace).")
            << QStringList{"stderr: ✗ edit a.txt failed\n"};
        // The path is readable here, so the fault gets a section under the file's name, unlike the
        // edit without path above.
        QTest::newRow("malformed edit")
            << Messages{assistant(block("txt path=a.txt", "x"))}
            << block("ovri:edit path=a.txt", "<<<<<<< SEARCH\nx\n=======\ny")
            << Text(H + "### edit a.txt\nERROR: malformed edit block — the body must contain <<<<<<< SEARCH, =======, "
                        "and >>>>>>> REPLACE lines.")
            << QStringList{"stderr: ✗ edit a.txt — malformed block\n"};
        // The workspace never applies an edit left open at the end of a reply, so neither does the executor.
        QTest::newRow("edit left open at the end of the reply")
            << Messages{assistant(block("txt path=a.txt", "x"))}
            << F + "ovri:edit path=a.txt\n" + editBody("x", "y") + "\n"
            << Text(H + "### edit a.txt\nERROR: edit block not applied — its closing fence is missing (the reply ended "
                        "inside the block). Send it again with ``` on its own line after >>>>>>> REPLACE.")
            << QStringList{"stderr: ✗ edit a.txt — closing fence missing\n"};
        // A failed read writes no console line, unlike a failed edit. A read without path is shown
        // as "?".
        QTest::newRow("read of a missing file and of no path")
            << Messages{assistant(block("txt path=a.txt", "x"))} << block("ovri:read path=b.txt") + block("ovri:read")
            << Text(H + "### read b.txt\nERROR: no such file. Files: a.txt\n\n### read ?\nERROR: no such file. Files: a.txt")
            << QStringList();
        QTest::newRow("list with no files") << Messages{} << block("ovri:ls")
                                            << Text(H + "### list files\n(no files yet)")
                                            << QStringList{"status: listed files\n"};
        // The order is that of writing, not of the alphabet: b.txt stays before a.txt, and the
        // file from the current reply comes last. The rows also show that `ovri:ls`, `ovri:list`
        // and `tavo:list` all list the files.
        QTest::newRow("list in first-written order")
            << Messages{assistant(block("txt path=b.txt", "b")), assistant(block("txt path=a.txt", "a"))}
            << block("js path=src/c.js", "c") + block("tavo:list")
            << Text(H + "### list files\nb.txt\na.txt\nsrc/c.js") << QStringList{"status: listed files\n"};
        // Each lambda is called on the spot to set one flag. Neither u.txt nor r.txt may show up
        // in the list.
        QTest::newRow("tool messages and user messages add no files")
            << Messages{[] { auto m = assistant(block("txt path=u.txt", "u")); m.isUser = true; return m; }(),
                        [] { auto m = assistant(block("txt path=r.txt", "r")); m.isToolResult = true; return m; }()}
            << block("ovri:list") << Text(H + "### list files\n(no files yet)") << QStringList{"status: listed files\n"};
        // The carriage returns must reach neither the path nor the content. The read runs although
        // its closing fence is missing, while an edit in that state is refused.
        QTest::newRow("CR LF reply with an unclosed final block")
            << Messages{}
            << (F + "sh path=run.sh\r\necho hi\r\n" + F + "\r\n" + F + "ovri:read path=run.sh\r\n")
            << Text(H + "### read run.sh (1 lines)\necho hi") << QStringList{"status: read run.sh\n"};
        // The leading "../" steps are dropped, so the path becomes etc/passwd and finds the chat's
        // own file, whose content is "inside".
        QTest::newRow("hostile paths are read inside the workspace")
            << Messages{assistant(block("txt path=etc/passwd", "inside"))} << block("ovri:read path=../../../etc/passwd")
            << Text(H + "### read etc/passwd (1 lines)\ninside") << QStringList{"status: read etc/passwd\n"};
    }

    void results()
    {
        QFETCH(QList<ChatMessage>, earlier);
        QFETCH(QString, reply);
        QFETCH(std::optional<QString>, expected);
        QFETCH(QStringList, console);
        const Run run = execute(reply, earlier);
        // A failed QCOMPARE leaves the function, so the result is read below only when it has a
        // value.
        QCOMPARE(run.result.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(run.result->resultsText, *expected);
            // The signature stays empty even in the rows whose text reports an error.
            QCOMPARE(run.result->errorSignature, std::nullopt);
        }
        QCOMPARE(run.console, console);
        QCOMPARE(run.activity, QStringList()); // file steps show no activity line
    }

    // The limit counts whole characters, not code units. The first file has 12,000 characters in
    // 24,000 code units and comes back entire; the added "x" makes the second 12,001, so it is cut
    // there and gets the note.
    void readCutsAtTwelveThousandCharacters()
    {
        // "é" written as e + combining accent: one character, two code units.
        const QString twelveThousand = QString("e\u0301").repeated(12000);
        const QList<ChatMessage> earlier{assistant(block("txt path=whole.txt", twelveThousand)),
                                         assistant(block("txt path=long.txt", twelveThousand + "x"))};
        const Run run = execute(block("ovri:read path=whole.txt") + block("ovri:read path=long.txt"), earlier);
        QVERIFY(run.result);
        QCOMPARE(run.result->resultsText, H + "### read whole.txt (1 lines)\n" + twelveThousand + "\n\n"
                                              "### read long.txt (1 lines)\n" + twelveThousand + "\n…(truncated)");
    }

    void readOfOneHugeCharacterIsCutBySize()
    {
        // The "e" and its 100,000 combining marks form one character, so the limit of 12,000
        // characters would let all of it through. A second limit, in code units, cuts it after
        // 48,000: the "e" and 47,999 marks.
        const QString marks = "e" + QString(100'000, QChar(0x301));
        const Run run = execute(block("ovri:read path=marks.txt"), {assistant(block("txt path=marks.txt", marks))});
        QVERIFY(run.result);
        QCOMPARE(run.result->resultsText, H + "### read marks.txt (1 lines)\n" + marks.left(48000) + "\n…(truncated)");
    }

    // Every block is bounded on its own; the results of one reply are bounded as a whole.
    void theResultsOfOneReplyAreCappedAsAWhole()
    {
        // The paths are 207 to 209 characters long, so one full list of the 200 files has about
        // 41,900 characters. A hundred lists are far more than the cap on the whole.
        QString files;
        for (int i = 0; i < 200; ++i)
            files += block("txt path=" + QString("f%1-").arg(i) + QString(200, 'n') + ".txt", "x");
        const Run run = execute(block("ovri:list").repeated(100), {assistant(files)});
        QVERIFY(run.result);
        const QString note = "\n…(truncated — ask a narrower question if you need what's past this point)";
        QVERIFY(run.result->resultsText.endsWith(note));
        // The header and the closing note come on top of the 100,000 characters and are not
        // counted in them.
        QCOMPARE(run.result->resultsText.size(), H.size() + 100'000 + note.size());
        QVERIFY(run.result->resultsText.startsWith(H + "### list files\nf0-"));
    }

    // A blank body stands for no arguments and gives an empty object. An array or broken JSON
    // gives no value, so a caller can tell the two cases apart. Blank lines around an object do
    // not matter.
    void toolBodiesReadAsJSONObjects()
    {
        QCOMPARE(ToolArguments::parseJSONObject(" \n "), QJsonObject());
        QCOMPARE(ToolArguments::parseJSONObject("[1]"), std::nullopt);
        QCOMPARE(ToolArguments::parseJSONObject("{oops"), std::nullopt);
        QCOMPARE(ToolArguments::parseJSONObject("\n\n{\"a\": 1}\n"), (QJsonObject{{"a", 1}}));
    }

    // With no block finished there is no result at all, not a header with nothing under it.
    void cancelledBeforeTheFirstBlockAnswersNothing()
    {
        CancellationToken cancellation;
        cancellation.cancel();
        const Run run = execute(block("ovri:list") + block("ovri:list"), {}, cancellation);
        QCOMPARE(run.result, std::nullopt);
        QVERIFY(run.console.isEmpty());
    }

    void cancellationStopsBeforeTheNextBlock()
    {
        CancellationToken cancellation;
        // The first list's console line triggers the cancel while that block is still being
        // handled. Its section is kept, and the read and the second list do not start. The hook
        // holds a copy of the token, so the test relies on copies sharing one cancelled state.
        const Run run = execute(block("ovri:list") + block("ovri:read path=a") + block("ovri:list"), {}, cancellation,
                                [&](FakeAgentToolContext &context) { context.onConsoleLine = [=] { cancellation.cancel(); }; });
        QVERIFY(run.result);
        QCOMPARE(run.result->resultsText, H + "### list files\n(no files yet)");
    }
};
// The test class is declared in a source file, so its moc output has to be included after the
// class.
OVRI_TEST(AgentToolExecutorTest);

#include "tst_agenttoolexecutor.moc"
