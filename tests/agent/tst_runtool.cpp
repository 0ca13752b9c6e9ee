/*
 * Executes replies that create files and run them, with real programs, so python3, a shell and a
 * JavaScript runtime have to be installed. A run is judged by the section sent back to the model,
 * by its error signature, and by the console and activity entries. The signature joins file name,
 * exit code and the end of the output, and is absent when there is no failed run to report. The
 * remaining tests cover what keeps a program from running or finishing: a refusal, the time limit
 * and a stopped send.
 */
#include "ToolBlockText.h"
#include "ToolStepFixture.h"
#include "support/PrivateTempDir.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
}

class RunToolTest : public QObject {
    Q_OBJECT
    PrivateTempDir m_temp;

private slots:
    void aReplyThatWritesAndRunsAProgram()
    {
        ToolStepFixture chat;
        const auto result = chat.execute(fenced("python path=main.py", "import sys\nprint('hello')\nsys.exit(2)") +
                                         fenced("ovri:run path=main.py"));
        // Stops the test here if there is no result, since the next lines dereference it.
        QVERIFY(result);
        QCOMPARE(result->resultsText, H + "### run main.py\nexit code: 2\noutput:\nhello\n");
        // The three parts are separated by bars, and the output keeps its final line break.
        QCOMPARE(result->errorSignature, "main.py|2|hello\n");
        QCOMPARE(chat.context.activity, QStringList({"Running main.py…", "(none)"}));
        QVERIFY(chat.context.console.isEmpty()); // a run that ran leaves only the runner's own console
        // The runner's own console starts with the command line, ahead of the program's output.
        QCOMPARE(chat.runner.chunks().first().text, "$ python3 main.py\n");
    }

    void whichFileRuns_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("section");
        const QString html = fenced("html path=index.html", "<p>hi</p>");
        const QString css = fenced("css path=style.css", "p {}");
        const QString python = fenced("python path=main.py", "print('ran')");
        // The page and the style sheet come earlier in the reply but can't be run, so a run
        // without a path has to pass over them and pick main.py.
        QTest::addRow("no path: first runnable file") << html + css + python + fenced("ovri:run")
                                                       << "### run main.py\nexit code: 0\noutput:\nran\n";
        QTest::addRow("no path, nothing runnable")
            << html + css + fenced("ovri:run")
            << "### run\nERROR: file not found: (no path given, and no runnable file exists)";
        QTest::addRow("no files at all")
            << fenced("ovri:run") << "### run\nERROR: file not found: (no path given, and no runnable file exists)";
        // File names are matched with their case. As no file was found the heading stays a bare
        // "run", and the name appears in the error alone.
        QTest::addRow("name differs in case") << python + fenced("ovri:run path=Main.py")
                                              << "### run\nERROR: file not found: Main.py";
        // This file does exist, so the heading names it and the refusal is about its type.
        QTest::addRow("a page cannot run")
            << html + fenced("ovri:run path=index.html")
            << "### run index.html\nERROR: can't run this file type. Runnable: .py .js .swift .rb .php .sh .zsh .pl "
               ".lua .go — websites preview automatically instead of running.";
        // The type is recognised despite the capitals, and .mjs runs although the message about
        // runnable types lists just .js.
        QTest::addRow("upper-case module extension runs")
            << fenced("js path=tool.MJS", "console.log('mjs')") + fenced("ovri:run path=tool.MJS")
            << "### run tool.MJS\nexit code: 0\noutput:\nmjs\n";
        // Empty output is replaced by a placeholder, which has no line break after it, unlike
        // printed output.
        QTest::addRow("silent success") << fenced("sh path=quiet.sh", "true") + fenced("ovri:run path=quiet.sh")
                                        << "### run quiet.sh\nexit code: 0\noutput:\n(no output)";
    }
    void whichFileRuns()
    {
        QFETCH(QString, reply);
        QFETCH(QString, section);
        ToolStepFixture chat;
        chat.alwaysAllow.setEnabled(false); // checks that fail never reach the gate
        // With always-allow off, the rows that do run need this approval for the chat, or they
        // would wait for an answer that nobody gives.
        chat.gates.approvals().add(ApprovedConversations::Kind::run, *chat.context.chatId);
        const auto result = chat.execute(reply);
        QCOMPARE(result->resultsText, H + section);
        QVERIFY(chat.context.console.isEmpty());
        QVERIFY(!chat.gates.pendingRunConfirmation());
    }

    void onlyTheEndOfLongOutputGoesBack()
    {
        ToolStepFixture chat;
        const auto result = chat.execute(
            fenced("python path=long.py", "import sys\nsys.stdout.write('a' * 1000 + 'b' * 4000)\nsys.exit(1)") +
            fenced("ovri:run path=long.py"));
        // The program writes 5000 characters and no final line break. The last 4000 are kept, so
        // exactly the 1000 a's are lost, and no note says so. The end is what matters, since that
        // is where error messages usually are.
        QCOMPARE(result->resultsText, H + "### run long.py\nexit code: 1\noutput:\n" + QString(4000, 'b'));
        // The signature keeps even less, the last 300 characters of the output.
        QCOMPARE(result->errorSignature, "long.py|1|" + QString(300, 'b'));

        // One character of a hundred thousand accents is still cut to the size of 4000 characters.
        const auto marks = chat.execute(fenced("python path=marks.py", "print('e' + '\\u0301' * 100000, end='')") +
                                        fenced("ovri:run path=marks.py"));
        // Of 100001 code units the last 16000 are kept, four times 4000. The letter stood first,
        // so marks alone remain.
        QCOMPARE(marks->resultsText, H + "### run marks.py\nexit code: 0\noutput:\n" + QString(16000, QChar(0x301)));
        QCOMPARE(marks->errorSignature, std::nullopt);
    }

    // The signature of the reply is the one of its last run that ran; the agent loop stops when the same
    // signature comes back three times.
    void failureSignatures()
    {
        ToolStepFixture chat;
        const QString failing = fenced("sh path=fail.sh", "echo broken >&2; exit 4");
        const QString passing = fenced("sh path=ok.sh", "echo fine");
        // The failure comes first and the success last, so the success leaves the reply without a
        // signature.
        QCOMPARE(chat.execute(failing + fenced("ovri:run path=fail.sh") + passing + fenced("ovri:run path=ok.sh"))
                     ->errorSignature,
                 std::nullopt);
        const auto twoFailures = chat.execute(failing + fenced("sh path=other.sh", "exit 5") +
                                              fenced("ovri:run path=fail.sh") + fenced("ovri:run path=other.sh"));
        // A failure without output still has a signature, with nothing after the second bar.
        QCOMPARE(twoFailures->errorSignature, "other.sh|5|");
        // A run whose file isn't found never starts, so it must not disturb the signature of the
        // runs around it. The "broken" in that signature was written to standard error, so both
        // streams are captured.
        const auto thenNotFound = chat.execute(failing + fenced("ovri:run path=fail.sh") +
                                               fenced("ovri:run path=missing.sh") + fenced("ovri:run path=fail.sh"));
        QCOMPARE(thenNotFound->errorSignature, "fail.sh|4|broken\n");
        // The signature must come out identical in each round; anything that varies between runs,
        // such as a time or a counter, would keep the loop from noticing the repetition.
        for (int round = 0; round < 3; ++round)
            QCOMPARE(chat.execute(failing + fenced("ovri:run path=fail.sh"))->errorSignature, "fail.sh|4|broken\n");
    }

    void theTimeLimitKillsTheProgram()
    {
        ToolStepFixture chat;
        // Lowered to one second so that the test doesn't have to sit through the normal limit.
        chat.services.runTimeLimitSeconds = 1;
        // The exec replaces the shell by sleep, so the signal hits the sleeping process itself.
        // Otherwise sleep could outlive its shell and keep the output open.
        const auto result = chat.execute(fenced("sh path=loop.sh", "echo tick; exec sleep 100") +
                                         fenced("ovri:run path=loop.sh"));
        // 15 is the number of the terminate signal. What was printed before the kill is kept, and
        // the remark about the limit appears here but not in the signature.
        QCOMPARE(result->resultsText, H + "### run loop.sh\nexit code: 15 (killed after 1s — programs must finish on "
                                          "their own)\noutput:\ntick\n");
        QCOMPARE(result->errorSignature, "loop.sh|15|tick\n");
    }

    void denyingARun()
    {
        ToolStepFixture chat;
        chat.alwaysAllow.setEnabled(false);
        QObject::connect(&chat.gates, &ConfirmationGates::pendingRunConfirmationChanged, &chat.gates, [&chat] {
            // The signal also comes when the question is cleared, and that must not trigger a
            // second answer. Queuing lets the gate finish its announcement first.
            if (chat.gates.pendingRunConfirmation())
                QMetaObject::invokeMethod(&chat.gates, [&chat] { chat.gates.respondToRunConfirmation(false); },
                                          Qt::QueuedConnection);
        });
        const QString failing = fenced("sh path=fail.sh", "exit 3");
        const auto result = chat.execute(failing + fenced("ovri:run path=fail.sh"));
        QCOMPARE(result->resultsText,
                 H + "### run fail.sh\nSkipped — you didn't allow running generated code in this conversation.");
        // Nothing ran, so a refusal gives no signature and can't count as a repeated failure.
        QCOMPARE(result->errorSignature, std::nullopt);
        QCOMPARE(chat.context.console, QStringList{"stderr: ✗ run fail.sh — not allowed\n"});
        // The label is set after the gate, so a denied run never shows as running; the runner
        // hasn't even printed a command line.
        QVERIFY(chat.context.activity.isEmpty());
        QVERIFY(chat.runner.chunks().size() == 0);
    }

    void aChatWithoutIdRunsInTheDraftFolder()
    {
        ToolStepFixture chat;
        // Without an id there is no folder named after the chat, so the program must find itself
        // in one called "draft".
        chat.context.chatId = std::nullopt;
        const auto result =
            chat.execute(fenced("python path=where.py", "import os\nprint(os.path.basename(os.getcwd()))") +
                         fenced("ovri:run path=where.py"));
        QCOMPARE(result->resultsText, H + "### run where.py\nexit code: 0\noutput:\ndraft\n");

        ToolStepFixture saved;
        const auto inChat = saved.execute(fenced("python path=where.py", "import os\nprint(os.path.basename(os.getcwd()))") +
                                          fenced("ovri:run path=where.py"));
        // For a saved chat the folder is the id in capitals and without braces. The line break
        // comes from Python's print.
        QVERIFY(inChat->resultsText.endsWith(saved.context.chatId->toString(QUuid::WithoutBraces).toUpper() + "\n"));
    }

    void stoppingTheSendStopsTheProgram()
    {
        ToolStepFixture chat;
        CancellationToken stop;
        // Cancelling when the runner reports that it is running makes sure that a live program is
        // stopped, not a run that hasn't begun.
        QObject::connect(&chat.runner, &WorkspaceRunner::isRunningChanged, &chat.runner, [&] {
            if (chat.runner.isRunning())
                stop.cancel();
        });
        const auto result = chat.execute(fenced("sh path=wait.sh", "exec sleep 100") + fenced("ovri:run path=wait.sh") +
                                             fenced("ovri:list"),
                                         stop);
        // The list block after the run leaves no section, so stopping also ends the rest of the
        // reply. The exit code is the same as for the time limit, but without the remark about
        // being killed.
        QCOMPARE(result->resultsText, H + "### run wait.sh\nexit code: 15\noutput:\n(no output)");
    }
};
OVRI_TEST(RunToolTest);

#include "tst_runtool.moc"
