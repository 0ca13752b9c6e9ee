/*
 * Runs small real scripts through a WorkspaceRunner and checks three views of each run: the exit
 * code, the output text handed back, and the console transcript. An agent run is a task that has
 * already started when it is returned, and TaskRunner::run drives it to its outcome; a plain run
 * returns no outcome, so tests poll isRunning() and read the console. In the transcript, a mark
 * such as [$], [o], [e] or [s] opens each chunk, and neighbouring text of the same kind shares one
 * mark. Exit codes 15 and 9 are the numbers of the signals that ended the program, and -1 means
 * the run has no exit code of its own to report.
 */
#include "RunnerFixture.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

namespace {

// The key names the run folder, so a new key keeps one run's files away from another's. Tests
// about reusing a folder must hold on to one key instead of calling this twice.
QString freshChatKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Starts an agent run and blocks until its outcome is there. The timeout is in seconds and may be
// fractional. Tests that have to act while the program is still running call agentRun themselves.
WorkspaceRunner::AgentRunOutcome runEntry(WorkspaceRunner &runner, const WorkspaceFile &entry, double timeout = 30,
                                          QList<WorkspaceFile> files = {})
{
    // A default argument cannot refer to another parameter, so an empty list stands for "just the
    // entry". A caller that passes a list has to include the entry in it.
    if (files.isEmpty())
        files = {entry};
    return TaskRunner::run(runner.agentRun(files, entry, freshChatKey(), timeout));
}

} // namespace

// The one m_temp lives as long as the test object, so the runs share the base folder below it and
// are kept apart by chat key. Qt Test calls a slot once per row of the _data slot with the same
// name.
class WorkspaceRunnerTest : public QObject {
    Q_OBJECT
    PrivateTempDir m_temp;

private slots:
    // An empty tool marks a path for which no command may be found.
    void interpreterByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("extraArgs");
        QTest::addRow("upper case") << "Main.PY" << "python3" << QStringList();
        QTest::addRow("module") << "tool.MJS" << "node" << QStringList();
        QTest::addRow("bash") << "build.bash" << "bash" << QStringList();
        QTest::addRow("go") << "cmd/main.go" << "go" << QStringList{"run"};
        // The extension has to come from the file name alone: cutting at the last dot of the whole
        // path would give "2/run" here.
        QTest::addRow("dot in folder") << "v1.2/run" << "" << QStringList();
        QTest::addRow("no extension") << "Makefile" << "" << QStringList();
        QTest::addRow("text") << "notes.txt" << "" << QStringList();
    }
    void interpreterByExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, tool);
        QFETCH(QStringList, extraArgs);
        const auto command = WorkspaceRunner::command(path);
        if (tool.isEmpty())
            QVERIFY(!command);
        else
            QCOMPARE(*command, (WorkspaceRunner::Command{tool, extraArgs}));
    }

    // Python looks for imports in the folder of the script, so this passes only if helper.py is
    // written to src/ beside app.py. The returned output holds just what the program printed,
    // while the console adds the command line and the closing status.
    void aScriptThatSucceeds()
    {
        WorkspaceRunner runner;
        const auto entry = workspaceFile("src/app.py", "import helper\nprint(helper.word)");
        const auto outcome = runEntry(runner, entry, 30, {workspaceFile("src/helper.py", "word = 'ok'"), entry});
        QCOMPARE(outcome, (WorkspaceRunner::AgentRunOutcome{0, "ok\n", false}));
        QCOMPARE(consoleText(runner), "[$]$ python3 src/app.py\n[o]ok\n[s]\n● Finished (exit code 0).\n");
        QVERIFY(!runner.isRunning());
    }

    // Every installed interpreter gets the real exit code and both output streams.
    void realInterpreters_data()
    {
        // Each source writes one line to each stream and exits with 3, a code that a plain success
        // or a generic failure would not give by chance.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        QTest::addRow("python") << "main.py" << "import sys\nprint('out')\nprint('err', file=sys.stderr)\nsys.exit(3)";
        QTest::addRow("node") << "main.js" << "console.log('out'); console.error('err'); process.exit(3);";
        QTest::addRow("bash") << "main.sh" << "echo out; echo err >&2; exit 3";
        QTest::addRow("zsh") << "main.zsh" << "echo out; echo err >&2; exit 3";
        QTest::addRow("perl") << "main.pl" << "print \"out\\n\"; print STDERR \"err\\n\"; exit 3;";
        QTest::addRow("ruby") << "main.rb" << "puts 'out'; $stderr.puts 'err'; exit 3";
        QTest::addRow("php") << "main.php" << "<?php echo \"out\\n\"; fwrite(STDERR, \"err\\n\"); exit(3);";
        QTest::addRow("lua") << "main.lua" << "print('out'); io.stderr:write('err\\n'); os.exit(3)";
    }
    void realInterpreters()
    {
        QFETCH(QString, path);
        QFETCH(QString, source);
        // Dereferencing without a check relies on each row having an extension that command()
        // knows.
        const QString tool = WorkspaceRunner::command(path)->tool;
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + " is not installed"));
        WorkspaceRunner runner;
        const auto outcome = runEntry(runner, workspaceFile(path, source));
        QCOMPARE(outcome.exitCode, 3);
        // The two streams arrive through separate pipes, so their order is not fixed and only the
        // presence of both lines is checked.
        QVERIFY2(outcome.output.contains("out\n") && outcome.output.contains("err\n"), qPrintable(outcome.output));
        QVERIFY(consoleText(runner).endsWith("[s]\n● Exited with code 3.\n"));
    }

    // Exit code 127 blames the language's runtime only when it is the program missing; a command of the
    // script that is not installed is named, whichever shell said so.
    void exitCode127NamesWhatIsMissing_data()
    {
        // The rows differ in how the missing name is reported: bash puts it before "command not
        // found", zsh after it, and env quotes it. With no message at all, as for a bare "exit
        // 127", the status falls back to the runtime text.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("status");
        const QString runtime = "Exit code 127 — that language's runtime isn't installed on this computer.";
        const QString other = "Exit code 127 — the program “no-such-tool-4711” isn't installed on this computer.";
        QTest::addRow("the runtime") << "main.lua" << "print(1)" << runtime;
        QTest::addRow("bash") << "main.sh" << "echo start\nno-such-tool-4711 --version" << other;
        QTest::addRow("bash, a path") << "main.sh" << "./no-such-tool-4711"
                                      << "Exit code 127 — the program “./no-such-tool-4711” isn't installed on this computer.";
        QTest::addRow("dash") << "main.sh" << "exec sh -c 'no-such-tool-4711'" << other;
        QTest::addRow("zsh") << "main.zsh" << "no-such-tool-4711" << other;
        QTest::addRow("env in the script") << "main.sh" << "exec /usr/bin/env no-such-tool-4711" << other;
        QTest::addRow("nothing said") << "main.sh" << "exit 127" << runtime;
    }
    void exitCode127NamesWhatIsMissing()
    {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QFETCH(QString, status);
        // This row needs the interpreter itself to be missing; with lua present the script would
        // print 1 and exit with 0.
        if (path.endsWith(".lua") && !QStandardPaths::findExecutable("lua").isEmpty())
            QSKIP("lua is installed");
        WorkspaceRunner runner;
        const auto outcome = runEntry(runner, workspaceFile(path, source));
        QCOMPARE(outcome.exitCode, 127);
        QVERIFY2(consoleText(runner).endsWith("● " + status + "\n"), qPrintable(consoleText(runner)));
    }

    // A refused run must leave the console as it was, whereas a run that starts replaces the
    // earlier text. This holds for both ways of starting one.
    void aFileTypeWithoutInterpreter()
    {
        WorkspaceRunner runner;
        runner.appendRaw(WorkspaceRunner::ChunkKind::status, "kept\n");
        const auto outcome = runEntry(runner, workspaceFile("notes.md", "# hi"));
        QCOMPARE(outcome, (WorkspaceRunner::AgentRunOutcome{-1, "unsupported file type", false}));
        QCOMPARE(consoleText(runner), "[s]kept\n");
        runner.run({}, workspaceFile("Makefile", "all:"), freshChatKey());
        QCOMPARE(consoleText(runner), "[s]kept\n");
    }

    // exec turns the shell into sleep, so the termination signal ends the process directly and 15
    // comes back. The status shows whole seconds with the fraction cut off: 1.5 becomes "1s".
    void theTimeLimitStopsTheProgram()
    {
        WorkspaceRunner runner;
        const auto outcome = runEntry(runner, workspaceFile("wait.sh", "echo started; exec sleep 100"), 1.5);
        QCOMPARE(outcome, (WorkspaceRunner::AgentRunOutcome{15, "started\n", true}));
        QVERIFY(consoleText(runner).endsWith("[s]● Timed out after 1s — stopping.\n\n● Stopped.\n"));
    }

    // The loop ignores SIGTERM, and so do the sleeps it starts, as an ignored signal stays ignored
    // in children. Only SIGKILL ends it, hence exit code 9; the ten seconds cover the time limit
    // plus the wait before that second signal.
    void aProgramIgnoringTheTerminationRequestStillEnds()
    {
        WorkspaceRunner runner;
        QElapsedTimer clock;
        clock.start();
        const auto outcome = runEntry(
            runner, workspaceFile("stubborn.sh", "trap '' TERM\necho ready\nwhile :; do sleep 0.2; done"), 0.5);
        QCOMPARE(outcome.exitCode, 9);
        QVERIFY(outcome.timedOut);
        QCOMPARE(outcome.output, "ready\n");
        QVERIFY(clock.elapsed() < 10'000);
    }

    void aBackgroundChildDoesNotKeepTheRunWaiting()
    {
        WorkspaceRunner runner;
        QElapsedTimer clock;
        clock.start();
        // The helper keeps both pipes open long after the script is done; the output before the end counts.
        const auto outcome = runEntry(
            runner, workspaceFile("spawn.sh", "(sleep 30) &\nhead -c 100000 /dev/zero | tr '\\0' x\necho\necho done"));
        // The helper sleeps for 30 seconds, so a run that waited for the pipes to close would miss
        // this bound.
        QVERIFY(clock.elapsed() < 15'000);
        QCOMPARE(outcome.exitCode, 0);
        // The 100000 characters are more than a Linux pipe holds by default (64 KiB), so the check
        // also catches output dropped when the script exits.
        QCOMPARE(outcome.output, QString(100000, 'x') + "\ndone\n");
    }

    void anOutputFloodStopsAtTheCap()
    {
        WorkspaceRunner runner;
        const auto outcome = runEntry(runner, workspaceFile("flood.py", "while True:\n    print('x' * 999)"));
        QCOMPARE(outcome.exitCode, 15);
        // The cap ends the program with the same signal as the time limit, so this flag is what
        // tells the two apart.
        QVERIFY(!outcome.timedOut);
        QVERIFY(runner.totalOutputChars() >= WorkspaceRunner::outputCap);
        // The command line counts against the cap too.
        QVERIFY(outcome.output.size() >= WorkspaceRunner::outputCap - qsizetype(sizeof("$ python3 flood.py\n")));
        // The cap stops the process but does not cut the text to an exact length: what was already
        // read or still in the pipe may go beyond it, within this margin.
        QVERIFY(outcome.output.size() < WorkspaceRunner::outputCap + 200'000);
        QVERIFY(consoleText(runner).endsWith(
            "[s]\n● Output truncated after 200k characters — stopping the process.\n\n● Stopped.\n"));
    }

    // A character can be any number of combining marks long: the cap counts the size of such output too.
    void aFloodOfCombiningMarksStopsAtTheCap()
    {
        // Each line is one visible character made of 100001 UTF-16 units. Counted by visible
        // characters, the cap would be far away and the time limit would end the run; counted by
        // units, two lines already pass 200k.
        WorkspaceRunner runner;
        const auto outcome = runEntry(
            runner, workspaceFile("marks.py", "while True:\n    print('e' + '\\u0301' * 100000, flush=True)"), 20);
        QCOMPARE(outcome.exitCode, 15);
        QVERIFY(!outcome.timedOut);
        QVERIFY(outcome.output.size() < 8 * WorkspaceRunner::outputCap);
        QVERIFY(consoleText(runner).endsWith(
            "[s]\n● Output truncated after 200k characters — stopping the process.\n\n● Stopped.\n"));
    }

    // The euro sign is the three bytes E2 82 AC, sent here as two and then one after a pause. The
    // decoder must carry the unfinished bytes over to the next read, or replacement characters
    // would appear.
    void splitCharactersSurviveBetweenReads()
    {
        WorkspaceRunner runner;
        const auto outcome = runEntry(
            runner, workspaceFile("split.py", "import sys, time\nout = sys.stdout.buffer\nout.write(b'\\xe2\\x82'); "
                                              "out.flush(); time.sleep(0.3)\nout.write(b'\\xac\\n'); out.flush()"));
        QCOMPARE(outcome.output, "€\n");
    }

    void aNewerRunReplacesAWaitingAgentRun()
    {
        WorkspaceRunner runner;
        const auto entry = workspaceFile("wait.sh", "echo first; exec sleep 100");
        auto waiting = runner.agentRun({entry}, entry, freshChatKey(), 60);
        // Waiting for the first output makes sure there is partial text for the replaced run to
        // return.
        QTRY_VERIFY(consoleText(runner).contains("first"));
        runner.run({workspaceFile("next.sh", "echo second")}, workspaceFile("next.sh", "echo second"), freshChatKey());
        // The replaced task still completes: it gives the text so far, with -1 and no timeout, so
        // its caller is not left hanging.
        QCOMPARE(TaskRunner::run(std::move(waiting)), (WorkspaceRunner::AgentRunOutcome{-1, "first\n", false}));
        // The 18 characters are exactly the new command line with its mark, which shows that the
        // old run's text is gone.
        QCOMPARE(consoleText(runner).left(18), "[$]$ bash next.sh\n");
        QTRY_VERIFY(!runner.isRunning());
        QVERIFY(consoleText(runner).endsWith("[o]second\n[s]\n● Finished (exit code 0).\n"));
    }

    // Covers both ways to stop: the cancellation token handed to an agent run, and stop() for a
    // plain one.
    void stoppingEndsTheRun()
    {
        WorkspaceRunner runner;
        const auto entry = workspaceFile("wait.sh", "exec sleep 100");
        CancellationToken cancel;
        auto waiting = runner.agentRun({entry}, entry, freshChatKey(), 60, cancel);
        QTRY_VERIFY(runner.isRunning());
        cancel.cancel();
        QCOMPARE(TaskRunner::run(std::move(waiting)), (WorkspaceRunner::AgentRunOutcome{15, "", false}));

        runner.run({entry}, entry, freshChatKey());
        QVERIFY(runner.isRunning());
        // Clearing has no effect while a program runs; the command line is still in the final
        // transcript below.
        runner.clear();
        QVERIFY(!runner.chunks().isEmpty());
        runner.stop();
        QTRY_VERIFY(!runner.isRunning());
        QCOMPARE(consoleText(runner), "[$]$ bash wait.sh\n[s]\n● Stopped.\n");
    }

    void otherSubsystemsLogIntoTheConsole()
    {
        WorkspaceRunner runner;
        const auto entry = workspaceFile("slow.sh", "sleep 0.5; echo late >&2");
        auto waiting = runner.agentRun({entry}, entry, freshChatKey(), 60);
        // The script sleeps first so that this line comes before its own "late". Text appended
        // during an agent run becomes part of the returned output, and being of the same kind it
        // joins the program's error chunk.
        runner.appendRaw(WorkspaceRunner::ChunkKind::standardError, "preview error: x\n");
        const auto outcome = TaskRunner::run(std::move(waiting));
        QCOMPARE(outcome.output, "preview error: x\nlate\n");
        QCOMPARE(consoleText(runner), "[$]$ bash slow.sh\n[e]preview error: x\nlate\n[s]\n● Finished (exit code 0).\n");

        runner.appendRaw(WorkspaceRunner::ChunkKind::status, "a\n");
        // Command line, error text and status make three chunks; the appended "a" went into the
        // closing status chunk instead of opening a fourth.
        QCOMPARE(runner.chunks().size(), 3);
        runner.clear();
        QVERIFY(runner.chunks().isEmpty());
        runner.appendRaw(WorkspaceRunner::ChunkKind::status, "● Paused\n");
        runner.appendRaw(WorkspaceRunner::ChunkKind::status, "● Again\n");
        QCOMPARE(consoleText(runner), "[s]● Paused\n● Again\n");
    }

    // A file that cannot be written is left out with a line saying so; the run goes on without it, so one bad
    // path of a chat never blocks its later runs.
    void filesThatCannotBeWritten()
    {
        WorkspaceRunner runner;
        const auto entry = workspaceFile("main.sh", "ls -R");
        // The failures have different causes: a path leaving the workspace, a name of 304 bytes
        // where common file systems allow 255, a folder needed where "clash" is already a file,
        // and a path of over 4200 characters, beyond Linux's limit of 4096, though each part is
        // short. "clash" must come before "clash/inner.txt" for the third to occur.
        const QList<WorkspaceFile> files{workspaceFile("../escape.py", ""),
                                         workspaceFile(QString(300, 'n') + ".txt", ""),
                                         workspaceFile("clash", ""),
                                         workspaceFile("clash/inner.txt", ""),
                                         workspaceFile(QStringList(2100, "d").join('/') + "/deep.txt", ""),
                                         entry};
        for (int run = 0; run < 2; ++run) {
            const auto outcome = runEntry(runner, entry, 30, files);
            QCOMPARE(outcome.exitCode, 0);
            const QStringList lines = outcome.output.split('\n');
            QCOMPARE(lines.mid(0, 2), (QStringList{
                "Could not write “../escape.py”: “../escape.py” is not a path inside the workspace. — skipped.",
                "Could not write “" + QString(300, 'n') + ".txt”: File name too long — skipped."}));
            QCOMPARE(lines[2], "Could not write “clash/inner.txt”: Not a directory — skipped.");
            QVERIFY(lines[3].startsWith("Could not write “d/d/d/") && lines[3].endsWith(": File name too long — skipped."));
            // The script's listing follows the skip lines. It shows no "d", so the overlong path
            // leaves no half-made folders behind; the last empty entry comes from splitting after
            // the final newline.
            QCOMPARE(lines.mid(4), (QStringList{".:", "clash", "main.sh", ""}));
        }
        QVERIFY(!QFileInfo::exists(m_temp.path() + "/ovri-" + QString::number(getuid()) + "/escape.py"));
    }

    // No file name is read as an option of the interpreter.
    void anEntryNamedLikeAnOption()
    {
        // Given as a bare argument, "-c.py" would make Python execute the text ".py" as code. The
        // console still shows the plain name.
        WorkspaceRunner runner;
        const auto outcome = runEntry(runner, workspaceFile("-c.py", "print('ran')"));
        QCOMPARE(outcome, (WorkspaceRunner::AgentRunOutcome{0, "ran\n", false}));
        QVERIFY(consoleText(runner).startsWith("[$]$ python3 -c.py\n"));
    }

    void runFoldersArePrivateAndFresh()
    {
        WorkspaceRunner runner;
        const QString key = freshChatKey();
        const auto entry = workspaceFile("main.sh", "ls");
        // Both runs use the same key and thus the same folder; old.txt must be gone when the
        // second one lists it.
        TaskRunner::run(runner.agentRun({entry, workspaceFile("old.txt", "")}, entry, key, 30));
        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, key, 30));
        QCOMPARE(outcome.output, "main.sh\n");
        const QFileInfo base(m_temp.path() + "/ovri-" + QString::number(getuid()));
        // Qt reports the current user's rights in the User flags besides the Owner flags. Masking
        // them out leaves a comparison with mode 0700, which also fails if group or others have
        // access.
        QCOMPARE(base.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A program can leave its run folder replaced by a link; the next run must not empty or fill what it
    // points to.
    void aLinkedRunFolderIsReplacedNotFollowed()
    {
        WorkspaceRunner runner;
        const QString key = freshChatKey();
        const auto entry = workspaceFile("main.sh", "ls");
        TaskRunner::run(runner.agentRun({entry}, entry, key, 30));
        const QString folder = m_temp.path() + "/ovri-" + QString::number(getuid()) + "/OvriDesktopRun/" + key;
        QTemporaryDir elsewhere;
        QFile precious(elsewhere.path() + "/precious.txt");
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.close();
        // The real folder has to go first, since a link cannot be created under a name that
        // exists.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(elsewhere.path(), folder));

        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, key, 30));
        QCOMPARE(outcome.output, "main.sh\n");
        // These checks cover the ways of following the link: emptying its target, writing the
        // script into it, or leaving the link in place.
        QVERIFY(QFileInfo::exists(precious.fileName()));
        QVERIFY(!QFileInfo::exists(elsewhere.path() + "/main.sh"));
        QVERIFY(!QFileInfo(folder).isSymLink());
    }

    void aForeignBaseFolderIsNotUsed()
    {
        // This directory takes over from m_temp as the place where the runner looks for its base
        // folder, so it must exist before the run starts. The base name is already taken by a link
        // to the root directory, and the run has to be refused with the reason as its output.
        PrivateTempDir temp;
        QVERIFY(QFile::link(QDir::rootPath(), temp.path() + "/ovri-" + QString::number(getuid())));
        WorkspaceRunner runner;
        const auto outcome = runEntry(runner, workspaceFile("main.sh", "echo hi"));
        QCOMPARE(outcome.exitCode, -1);
        QVERIFY2(outcome.output.contains("is not a folder of this user"), qPrintable(outcome.output));
    }
};
OVRI_TEST(WorkspaceRunnerTest);

#include "tst_workspacerunner.moc"
