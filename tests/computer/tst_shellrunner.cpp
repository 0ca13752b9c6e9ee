#include "DesktopCalls.h"
#include "computer/ShellRunner.h"
#include "support/ScopedEnvironment.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

namespace {

DesktopResult runShell(const QJsonObject &arguments, std::chrono::milliseconds limit = ShellRunner::timeLimit,
                       CancellationToken stop = {})
{
    return TaskRunner::run(ShellRunner::run(arguments, stop, limit), 60s);
}

DesktopResult runCommand(const QString &command, std::chrono::milliseconds limit = ShellRunner::timeLimit)
{
    return runShell(QJsonObject{{"command", command}}, limit);
}

} // namespace

class ShellRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void adminCommandsAreRecognisedAsCommandsOnly_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("refused");
        // Wherever a command starts: after separators, inside substitutions and groups, past assignments,
        // keywords and wrappers, quoted or escaped.
        for (const char *command :
             {"sudo ls", "SUDO ls", "cd /tmp && sudo rm x", "/usr/bin/sudo ls", "su -c id", "pkexec rm x", "doas ls",
              "echo x|su root", "true || sudo ls", "ls\nsudo ls", "(sudo ls)", "{ sudo ls; }", "echo $(sudo id)",
              "echo \"$(sudo id)\"", "echo `su -c id`", "LANG=C sudo ls", "exec sudo ls", "command sudo ls",
              "env -i PATH=/bin sudo ls", "nohup sudo ls &", "if sudo true; then :; fi", "! sudo ls", "'sudo' ls",
              "s\\udo ls", "time sudo ls",
              // Substitutions run inside a here-document with an unquoted delimiter, and commands follow its end.
              "cat <<EOF\n$(sudo id)\nEOF", "cat <<EOF\n`su -c id`\nEOF", "cat <<'EOF'\nx\nEOF\nsudo ls",
              "cat <<-EOF\n\tx\n\tEOF\nsudo ls", "cat <<A <<'B'\na\nA\nb\nB\nsudo ls",
              // Without its closing line a body is no here-document, as in arithmetic.
              "echo $((1<<2))\nsudo ls",
              // In arithmetic "<<" shifts: the lines after it are commands, whatever follows them.
              "echo $((1<<EOF))\nsudo ls\nEOF", "((x = 1<<EOF))\nsudo ls\nEOF", "echo \"$((1<<EOF))\"\nsudo ls\nEOF",
              "echo $(( (1)<<EOF ))\nsudo ls\nEOF",
              // Text a shell runs: after -c, as a here-document or here-string, and what eval runs.
              "sh -c 'sudo ls'", "bash -c \"sudo ls\"", "bash -lc 'cd /; sudo ls'", "bash -o pipefail -c 'sudo ls'",
              "/bin/dash -c 'su -c id'", "env sh -c 'sudo ls'", "sh -c \"bash -c 'sudo ls'\"", "bash <<EOF\nsudo ls\nEOF",
              "bash <<'EOF'\necho hi\nsudo ls\nEOF", "sh -s <<-EOF\n\tsudo ls\n\tEOF", "zsh <<< 'sudo ls'",
              "bash <<<\"sudo ls\"", "eval 'sudo ls'", "eval eval 'sudo ls'", "eval \"eval 'sudo ls'\"",
              // Wrappers whose options take values, and those that count or time what they run.
              "xargs sudo rm", "ls | xargs -n 1 sudo rm", "xargs -I{} sudo rm {}", "xargs sh -c 'sudo ls'",
              "find . -name x -exec sudo rm {} \\;", "find / -execdir sudo ls \\;", "timeout 5 sudo ls",
              "timeout -s KILL 5 sudo ls", "timeout --signal=KILL 5 sudo ls", "nice -n 5 sudo ls", "nice -n5 sudo ls",
              "env -u VAR sudo ls", "env -C /tmp sudo ls", "stdbuf -o0 sudo ls", "stdbuf -o 0 sudo ls",
              "setsid -w sudo ls", "ionice -c 3 sudo ls", "ionice -c3 sudo ls", "repeat 1 sudo ls", "nocorrect sudo ls",
              "coproc sudo ls", "=sudo ls", "sudoedit /etc/hosts",
              // Options whose values run, text piped into a shell that reads its input, and traps.
              "script -qc 'sudo ls'", "script -q -c 'sudo ls' /dev/null", "script --command='sudo ls'",
              "env -S 'sudo ls'", "env --split-string='sudo ls'", "echo 'sudo id' | bash", "printf 'sudo id\\n' | sh",
              "echo 'sudo id' |& bash", "echo 'sudo id' | bash -s", "trap 'sudo id' EXIT", "trap -- 'sudo id' EXIT"})
            QTest::addRow("%s", command) << QString(command) << true;
        // Text nested deeper than it is read could hide anything.
        QString deep = QStringLiteral("ls");
        for (int level = 0; level < 8; ++level)
            deep = "bash <<" + QString::number(level) + "\n" + deep + "\n" + QString::number(level);
        QTest::addRow("here-documents given to shells 8 deep") << deep << true;
        // The words elsewhere are arguments, file names or text.
        for (const char *command :
             {"echo pseudocode", "visudo", "sudo_helper --help", "sum x", "pkexec2", "doasync", "ls ~/su",
              "grep -c su /etc/shells", "git log --author=su", "echo sudo", "echo 'a; sudo ls'", "man sudo",
              "echo \"(su)\"", "which doas pkexec",
              // A here-document's body is text for the command that reads it.
              "cat > ~/install.sh <<'EOF'\n#!/bin/sh\nsudo apt install -y curl\nEOF\nchmod +x ~/install.sh",
              "python3 - <<EOF\nprint(\"su\")\nEOF", "cat <<\"EOF\"\n$(sudo id)\nEOF", "cat <<\\EOF\n`su`\nEOF",
              "cat <<-EOF\n\tsudo ls\n\tEOF", "cat<<EOF >x\nsu\nEOF", "cat <<< sudo",
              // Arithmetic is no command; a shell's other arguments are no text it runs.
              "echo $((1<<2))", "((x = 1<<2))", "sh -c 'echo sudo'", "bash ./install.sh sudo", "bash -c 'ls' sudo",
              "bash <<EOF\necho sudo\nEOF",
              // Values and operands of wrappers, text a program only prints or reads, and traps without a command.
              "grep sudo file", "timeout 5 ls sudo", "nice -n 5 ls", "xargs echo sudo", "find . -name sudo",
              "find . -exec grep -l sudo {} +", "script -q sudo.log", "echo 'sudo id' | cat", "echo 'sudo id' | grep sudo",
              "echo 'sudo id' | bash ./script.sh", "echo 'sudo id' || bash", "trap - EXIT", "env -u SUDO_USER ls",
              "eval echo sudo", "repeat 3 echo sudo"})
            QTest::addRow("%s", command) << QString(command) << false;
        // Text nested as deep as it is read.
        QString nested = QStringLiteral("ls");
        for (int level = 0; level < 7; ++level)
            nested = "bash <<" + QString::number(level) + "\n" + nested + "\n" + QString::number(level);
        QTest::addRow("here-documents given to shells 7 deep") << nested << false;
    }
    void adminCommandsAreRecognisedAsCommandsOnly()
    {
        QFETCH(QString, command);
        QFETCH(bool, refused);
        QCOMPARE(ShellRunner::mentionsSudo(command), refused);
    }

    // A chain of 36,000 evals is read as one command, not a level of reading for each: on a thread whose stack
    // holds a few levels only, where reading each eval's text again would overflow it.
    void longEvalChainsAreReadWithoutNesting()
    {
        const QString chain = QStringLiteral("eval ").repeated(36000);
        QList<bool> refused;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            for (const char *last : {"sudo ls", "'sudo ls'", "ls", "'echo sudo'"})
                refused << ShellRunner::mentionsSudo(chain + last);
        }));
        thread->setStackSize(512 * 1024);
        thread->start();
        QVERIFY(thread->wait());
        QCOMPARE(refused, QList<bool>({true, true, false, false}));
    }

    void commandsAnswerWithExitCodeAndOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<DesktopResult>("expected");
        const QString exactly = QString(ShellRunner::outputCap, 'x');
        QTest::addRow("success") << "echo hi" << DesktopResult{false, "exit code: 0\nhi\n"};
        QTest::addRow("failure without output") << "exit 3" << DesktopResult{true, "exit code: 3\n(no output)"};
        QTest::addRow("errors in order") << "echo one; echo two >&2; echo three"
                                         << DesktopResult{false, "exit code: 0\none\ntwo\nthree\n"};
        QTest::addRow("output at the cap") << "printf 'x%.0s' {1..12000}" << DesktopResult{false, "exit code: 0\n" + exactly};
        QTest::addRow("output past the cap")
            << "printf 'x%.0s' {1..12001}"
            << DesktopResult{false, "exit code: 0\n" + exactly + "\n…(output truncated at 12k characters)"};
        QTest::addRow("input is empty") << "cat; echo done" << DesktopResult{false, "exit code: 0\ndone\n"};
        QTest::addRow("bad bytes and a split character")
            << "printf 'a\\xff'; printf '\\xc3'; sleep 0.2; printf '\\xa9\\n'"
            << DesktopResult{false, QString("exit code: 0\na") + QChar(0xFFFD) + QString::fromUtf8("é\n")};
        QTest::addRow("missing command") << "   " << DesktopResult{true, "missing a non-empty \"command\""};
        QTest::addRow("sudo cannot prompt") << "sudo -k true"
                                            << DesktopResult{true, "Refused: this runs commands as you, never as root. "
                                                                   "Drop the sudo — if the task genuinely needs admin "
                                                                   "rights, ask the user to do it themselves."};
    }
    void commandsAnswerWithExitCodeAndOutput()
    {
        QFETCH(QString, command);
        QFETCH(DesktopResult, expected);
        QCOMPARE(runCommand(command), expected);
    }

    void aPasswordPromptEndsAtOnceWithoutATerminal()
    {
        // A program that insists on a terminal (as the refused ones do) finds none and no input to wait for.
        const DesktopResult result = runCommand("tty; read -r line < /dev/tty || echo no terminal");
        QVERIFY2(result.text.contains("not a tty") && result.text.contains("no terminal"), qPrintable(result.text));
    }

    void commandsGetTheSessionEnvironment()
    {
        // As in a terminal of the desktop session: the session bus, the runtime folder and the settings of
        // desktop programs reach the command; only the search path is extended.
        const ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        const ScopedEnvironment display("WAYLAND_DISPLAY", "wayland-0");
        const ScopedEnvironment path("PATH", "/usr/bin:/bin");
        QCOMPARE(runCommand("echo $DBUS_SESSION_BUS_ADDRESS $XDG_RUNTIME_DIR $WAYLAND_DISPLAY $PATH"),
                 (DesktopResult{false, "exit code: 0\nunix:path=/run/user/1000/bus /run/user/1000 wayland-0 "
                                       "/usr/bin:/bin:/opt/homebrew/bin:/usr/local/bin\n"}));
    }

    void workingDirectoryIsNormalisedAndChecked()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath("sub");
        const QString canonical = QDir(folder.path()).canonicalPath();
        QCOMPARE(runShell({{"command", "pwd"}, {"working_directory", folder.path() + "/x/../sub/"}}).text,
                 "exit code: 0\n" + canonical + "/sub\n");
        QVERIFY(QFile::link(canonical + "/sub", folder.path() + "/link"));
        QCOMPARE(runShell({{"command", "pwd"}, {"working_directory", folder.path() + "/link"}}).text,
                 "exit code: 0\n" + canonical + "/sub\n");
        QCOMPARE(runShell({{"command", "pwd"}, {"working_directory", folder.path() + "/missing"}}),
                 (DesktopResult{true, "working_directory isn't a directory: " + canonical + "/missing"}));
        QCOMPARE(runShell({{"command", "pwd"}, {"working_directory", 7}}).text,
                 "exit code: 0\n" + QDir(QDir::homePath()).canonicalPath() + "\n");
    }

    void aTimeOutEndsTheWholeRun()
    {
        QTemporaryDir folder;
        const QString pidFile = folder.filePath("child");
        const DesktopResult result = runCommand("sleep 40 & echo $! > '" + pidFile + "'; sleep 30", 1s);
        QCOMPARE(result, (DesktopResult{true, "Timed out after 1s and was stopped. A command run this way has to "
                                              "finish on its own."}));
        // The background child is ended with the shell.
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString child = "/proc/" + QString::fromLatin1(file.readAll().trimmed());
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(child), 15'000);
    }

    void aBackgroundChildDoesNotHoldTheRun()
    {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runCommand("sleep 30 & echo started"), (DesktopResult{false, "exit code: 0\nstarted\n"}));
        QVERIFY(clock.elapsed() < 20'000);
    }

    void stoppingSettlesTheRun()
    {
        CancellationToken stop;
        QTimer::singleShot(300, [stop] { stop.cancel(); });
        QElapsedTimer clock;
        clock.start();
        const DesktopResult result = runShell({{"command", "sleep 30"}}, ShellRunner::timeLimit, stop);
        QVERIFY(result.isError);
        QVERIFY(clock.elapsed() < 20'000);
    }
};
OVRI_TEST(ShellRunnerTest);

#include "tst_shellrunner.moc"
