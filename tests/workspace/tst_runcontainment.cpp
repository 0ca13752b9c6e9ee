#include "RunnerFixture.h"
#include "platform/AppPaths.h"
#include "platform/PrivateTempFolder.h"
#include "platform/RunSandbox.h"
#include "support/PrivateMounts.h"
#include "support/ScopedEnvironment.h"
#include "support/SecretTool.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "workspace/PreviewFolder.h"
#include "workspace/RunFolder.h"
#include "workspace/RunProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QUuid>
#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <thread>

Q_DECLARE_METATYPE(WorkspaceRunner::Sandboxing)

namespace {

QString freshKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A number no other process has on its command line: a program started with it can be found from outside,
// also inside the sandbox, whose process ids mean nothing here.
QString uniqueMark()
{
    return "1000." + QString::number(QRandomGenerator::global()->bounded(100000000u));
}

// True while a living process has `argument` on its command line (an ended one has an empty command line).
bool processRunsWith(const QString &argument)
{
    const QByteArray wanted = argument.toUtf8();
    for (const QString &name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline("/proc/" + name + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(wanted))
            return true;
    }
    return false;
}

// True when nothing holds a lock on the file at `path`.
bool lockIsFree(const QString &path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool free = file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0;
    if (file >= 0)
        ::close(file);
    return free;
}

// A program that starts "sleep <mark>" detached from itself (a new session, two forks away, the way daemons
// leave their parent), prints "detached" once it runs, then does `rest`.
WorkspaceFile detachingProgram(const QString &mark, const QString &rest)
{
    return workspaceFile("detach.py", "import os, time\n"
                                      "r, w = os.pipe()\n"
                                      "if os.fork() == 0:\n"
                                      "    os.setsid()\n"
                                      "    if os.fork() == 0:\n"
                                      "        os.execvp('sleep', ['sleep', '" + mark + "'])\n"
                                      "    os._exit(0)\n"
                                      "os.close(w)\n"
                                      "os.read(r, 1)  # the pipe closes when sleep starts\n"
                                      "print('detached', flush=True)\n" + rest);
}

bool sandboxIn(WorkspaceRunner::Sandboxing sandboxing)
{
    return sandboxing == WorkspaceRunner::Sandboxing::whenAvailable && RunSandbox::isAvailable();
}

// Who a run in a process of its own is tried as: the user the test runs as and, when that is root, an ordinary
// user too, for whom the sandbox is built in a user namespace of the user's own.
struct RunAs {
    const char *label;
    QStringList launcher; // goes before the program
    uid_t uid;
};

QList<RunAs> usersToRunAs()
{
    QList<RunAs> users{{"this user", {}, ::geteuid()}};
    if (::geteuid() == 0)
        users.append({"an ordinary user",
                      {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"}, 65534});
    return users;
}

// A fresh folder that any user can be given (outside the test's own temporary folder, which only its user may
// enter), with a home, a temporary and a runtime folder in it, for a run in a process of its own
// (SANDBOXED_RUN_CHILD).
class SeparateHome {
public:
    SeparateHome() : m_root("/tmp/ovri-home-XXXXXX")
    {
        for (const char *folder : {"home", "tmp", "run"})
            QDir().mkpath(path(folder));
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString root() const { return m_root.path(); }
    QString path(const QString &relative) const { return m_root.path() + '/' + relative; }

    // What the run's process finds: this home, with no XDG variable naming the settings or data elsewhere.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.remove(name);
        environment.insert("HOME", path("home"));
        environment.insert("TMPDIR", path("tmp"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
        return environment;
    }

    // Everything in the folder becomes `user`'s (links themselves, not what they lead to).
    bool handTo(uid_t user) const
    {
        bool handed = ::lchown(QFile::encodeName(root()).constData(), user, user) == 0;
        QDirIterator entries(root(), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            handed = ::lchown(QFile::encodeName(entries.next()).constData(), user, user) == 0 && handed;
        return handed;
    }

    // The console text of a run of the shell `program`, then "exit code: N", from a process of its own as
    // `user`, in `environment`.
    static QString run(const RunAs &user, const QProcessEnvironment &environment, const QString &program)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setProcessEnvironment(environment);
        const QStringList command = user.launcher + QStringList{SANDBOXED_RUN_CHILD, program};
        child.start(command.first(), command.mid(1));
        if (!child.waitForFinished(120000))
            return "did not end: " + child.errorString();
        return QString::fromLocal8Bit(child.readAllStandardOutput());
    }

private:
    QTemporaryDir m_root;
};

// Where the application keeps its settings, chats and keys under every name it has had, from the home when no
// XDG variable names another place.
const QStringList ownFoldersInTheHome{".config/Ovri", ".config/Ovri-desktop", ".config/TavoChat",
                                      ".local/share/Ovri", ".local/share/TavoChat"};

bool writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Puts a link at `linked` in the home of `home` (relative to the home; empty for the home itself) to a folder
// elsewhere, naming it from the root or from where the link stands, then the application's folders through it,
// each with `secret` in its settings and in a key file.
bool plantLinkedHome(const SeparateHome &home, const QString &linked, bool absolute, const QString &secret)
{
    const QString link = linked.isEmpty() ? home.path("home") : home.path("home/" + linked);
    const QString target = home.path("elsewhere/" + (linked.isEmpty() ? "home" : QFileInfo(linked).fileName()));
    const QString linkFolder = QFileInfo(link).path();
    if (!QDir().mkpath(target) || !QDir().mkpath(linkFolder))
        return false;
    if (QFileInfo::exists(link) && !QDir(link).removeRecursively())
        return false;
    const QString named = absolute ? target : QDir(linkFolder).relativeFilePath(target);
    if (::symlink(QFile::encodeName(named).constData(), QFile::encodeName(link).constData()) != 0)
        return false;
    for (const QString &folder : ownFoldersInTheHome) {
        if (!writeFile(home.path("home/" + folder + "/settings.json"), secret) ||
            !writeFile(home.path("home/" + folder + "/keys/openai"), secret))
            return false;
    }
    return true;
}

} // namespace

// What a model-written program can reach: never the keyring, the application's own folders or its
// environment, and nothing it starts outlives its run.
class RunContainmentTest : public QObject {
    Q_OBJECT
    PrivateTempDir m_temp;

    // Each case both in the sandbox (when this system lets it start) and in the fallback without it.
    static void addSandboxingRows(const char *name, const std::function<void(QTestData &)> &columns = {})
    {
        for (const auto &[label, sandboxing] : {std::pair{"sandbox", WorkspaceRunner::Sandboxing::whenAvailable},
                                                std::pair{"fallback", WorkspaceRunner::Sandboxing::never}}) {
            QTestData &row = QTest::addRow("%s, %s", name, label) << sandboxing;
            if (columns)
                columns(row);
        }
    }

    static void skipUnlessContained(WorkspaceRunner::Sandboxing sandboxing)
    {
        if (sandboxing == WorkspaceRunner::Sandboxing::whenAvailable && !RunSandbox::isAvailable())
            QSKIP("bubblewrap cannot start on this system; the fallback rows cover runs here");
    }

private slots:
    void theEnvironmentIsReduced_data()
    {
        QTest::addColumn<WorkspaceRunner::Sandboxing>("sandboxing");
        addSandboxingRows("environment");
    }
    void theEnvironmentIsReduced()
    {
        QFETCH(WorkspaceRunner::Sandboxing, sandboxing);
        skipUnlessContained(sandboxing);
        qputenv("OVRI_PROBE_TOKEN", "own-variable");
        WorkspaceRunner runner(sandboxing);
        const auto entry = workspaceFile("env.sh", "echo \"bus=[$DBUS_SESSION_BUS_ADDRESS] runtime=[$XDG_RUNTIME_DIR] "
                                                   "own=[$OVRI_PROBE_TOKEN] home=[${HOME:+set}] path=[${PATH:+set}]\"");
        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, freshKey(), 30));
        qunsetenv("OVRI_PROBE_TOKEN");
        QCOMPARE(outcome.output, "bus=[] runtime=[] own=[] home=[set] path=[set]\n");
        const bool toldNotIsolated = consoleText(runner).startsWith(
            "[s]● Runs are not isolated on this system (bubblewrap is missing or cannot start here): a program can "
            "reach the keyring, Ovri's settings and data, and the run folders of other chats.\n");
        QCOMPARE(toldNotIsolated, !sandboxIn(sandboxing));
        // Once is enough.
        TaskRunner::run(runner.agentRun({entry}, entry, freshKey(), 30));
        QVERIFY(consoleText(runner).startsWith("[$]"));
    }

    // The keyring answers on the session bus; a run finds no bus, and in the sandbox not even one it is told
    // where to find.
    void theKeyringIsOutOfReach_data()
    {
        QTest::addColumn<WorkspaceRunner::Sandboxing>("sandboxing");
        addSandboxingRows("keyring");
    }
    void theKeyringIsOutOfReach()
    {
        REQUIRE_PRIVATE_KEYRING();
        QFETCH(WorkspaceRunner::Sandboxing, sandboxing);
        skipUnlessContained(sandboxing);
        const QString secret = "probe-" + freshKey();
        QProcess store;
        store.start("secret-tool", {"store", "--label=probe", "service", "ovri-run-probe", "account", "probe"});
        store.write(secret.toUtf8());
        store.closeWriteChannel();
        QVERIFY(store.waitForFinished(20000) && store.exitCode() == 0);
        QProcess lookup;
        lookup.start("secret-tool", {"lookup", "service", "ovri-run-probe", "account", "probe"});
        QVERIFY(lookup.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()), secret); // the keyring does hold it

        QString program = "exec 2>&1\nsecret-tool lookup service ovri-run-probe account probe\necho looked\n";
        if (sandboxIn(sandboxing)) {
            program += "DBUS_SESSION_BUS_ADDRESS='" + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") +
                       "' secret-tool lookup service ovri-run-probe account probe\necho looked again\n"
                       "ls -A '" + qEnvironmentVariable("XDG_RUNTIME_DIR") + "'\n";
        }
        WorkspaceRunner runner(sandboxing);
        const auto entry = workspaceFile("keys.sh", program);
        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, freshKey(), 30));
        QVERIFY2(outcome.output.contains("looked"), qPrintable(outcome.output));
        QVERIFY2(!outcome.output.contains(secret), qPrintable(outcome.output));
        if (sandboxIn(sandboxing))
            QVERIFY2(outcome.output.endsWith("looked again\n"), qPrintable(outcome.output)); // the runtime folder is empty
    }

    // Also when the application runs as root (nothing inside may unmount what hides them), and when a program
    // named like the sandbox's comes first on the search path.
    void theSettingsAndDataFoldersAreOutOfReach_data()
    {
        QTest::addColumn<bool>("plantedSandbox");
        QTest::newRow("as installed") << false;
        QTest::newRow("a bwrap planted on the search path") << true;
    }
    void theSettingsAndDataFoldersAreOutOfReach()
    {
        QFETCH(bool, plantedSandbox);
        skipUnlessContained(WorkspaceRunner::Sandboxing::whenAvailable);
        const QString settings = AppPaths::configFolder() + "/probe.json";
        const QString data = AppPaths::dataFolder() + "/probe.json";
        for (const QString &path : {settings, data}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("stored-value");
        }
        // What a planted program would do: run the command as it is, unconfined.
        QTemporaryDir planted;
        QFile fake(planted.path() + "/bwrap");
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("#!/bin/sh\nwhile [ \"$1\" != -- ]; do shift; done\nshift\nexec \"$@\"\n");
        fake.close();
        QVERIFY(fake.setPermissions(fake.permissions() | QFile::ExeOwner | QFile::ExeOther));
        const ScopedEnvironment path("PATH", (plantedSandbox ? planted.path() + ':' : QString()).toUtf8() + qgetenv("PATH"));

        WorkspaceRunner runner;
        const auto entry = workspaceFile(
            "reach.sh", "exec 2>&1\ngrep CapEff /proc/self/status\numount '" + AppPaths::configFolder() + "' '" +
                            AppPaths::dataFolder() + "'\ncat '" + settings + "' '" + data + "'\necho changed > '" +
                            settings + "'\nls -A '" + AppPaths::configFolder() + "' '" + AppPaths::dataFolder() +
                            "'\necho done");
        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, freshKey(), 30));
        QVERIFY2(outcome.output.startsWith("CapEff:\t0000000000000000\n"), qPrintable(outcome.output));
        QVERIFY2(!outcome.output.contains("stored-value"), qPrintable(outcome.output));
        QVERIFY2(outcome.output.endsWith("done\n"), qPrintable(outcome.output));
        for (const QString &path : {settings, data}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), "stored-value");
        }
    }

    // Earlier builds kept settings, chats and keys (in the clear, when no keyring took them) under older names;
    // the settings migration reads those folders, so a run never sees them, not even while the current data
    // folder exists beside the older one.
    void theFoldersOfOlderNamesAreOutOfReach()
    {
        skipUnlessContained(WorkspaceRunner::Sandboxing::whenAvailable);
        TestEnvironment env;
        AppPaths::dataFolder();
        const QString secret = "older-key-" + freshKey();
        QStringList olderFolders;
        for (const QString &name : {"Ovri-desktop", "TavoChat"}) {
            auto older = env.openDefaults(name);
            older->setValue("api_key_openai", secret);
            QVERIFY(older->flush());
            olderFolders << env.configHome() + '/' + name;
        }
        const QString olderData = env.dataHome() + "/TavoChat";
        QVERIFY(QDir().mkpath(olderData + "/Attachments"));
        QFile attachment(olderData + "/Attachments/notes.txt");
        QVERIFY(attachment.open(QIODevice::WriteOnly));
        attachment.write(secret.toUtf8());
        attachment.close();
        olderFolders << olderData;

        WorkspaceRunner runner;
        // Each folder looks empty: nothing to read, nothing listed.
        const auto entry = workspaceFile("older.sh", "exec 2>&1\nfor f in '" + olderFolders.join("' '") +
                                                         "'; do grep -r . \"$f\"; ls -A \"$f\"; done\necho done");
        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, freshKey(), 30));
        QCOMPARE(outcome.output, "done\n");
    }

    // One link in the home, at any level on the way to the application's folders and named from the root or
    // relative to where it stands, changes nothing a run can read: no settings, chat or key file through the
    // path named nor the one the link leads to, while the user's other files stay in reach. The run is in a
    // process of its own, which also finds out there whether the sandbox can start.
    void noLinkInTheHomeShowsTheApplicationsFolders_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<bool>("absolute");
        for (const QString &linked : QStringList{"", ".config", ".local", ".local/share"} + ownFoldersInTheHome) {
            for (const bool absolute : {true, false}) {
                QTest::addRow("%s, %s", linked.isEmpty() ? "the home" : qPrintable(linked),
                              absolute ? "from the root" : "relative") << linked << absolute;
            }
        }
    }
    void noLinkInTheHomeShowsTheApplicationsFolders()
    {
        QFETCH(QString, linked);
        QFETCH(bool, absolute);
        skipUnlessContained(WorkspaceRunner::Sandboxing::whenAvailable);
        SeparateHome home;
        const QString secret = "secret-" + freshKey();
        const QString notes = "notes-" + freshKey();
        QVERIFY(plantLinkedHome(home, linked, absolute, secret));
        QVERIFY(writeFile(home.path("home/notes.txt"), notes));

        QString program = "exec 2>&1\ncat \"$HOME/notes.txt\"; echo\ngrep -R -h -s . '" + home.root() + "'\n";
        for (const QString &folder : ownFoldersInTheHome) {
            const QString named = home.path("home/" + folder);
            for (const QString &path : {named, QFileInfo(named).canonicalFilePath()})
                program += "cat '" + path + "/settings.json' '" + path + "/keys/openai'\n";
        }
        program += "echo done\n";
        for (const RunAs &user : usersToRunAs()) {
            QVERIFY(home.handTo(user.uid));
            const QString console = SeparateHome::run(user, home.environment(), program);
            const QString context = QString(user.label) + ":\n" + console;
            QVERIFY2(console.contains("[o]" + notes + '\n'), qPrintable(context));
            QVERIFY2(!console.contains(secret), qPrintable(context));
            QVERIFY2(console.contains("done\n[s]\n● Finished (exit code 0).\n\nexit code: 0\n"),
                     qPrintable(context));
        }
    }

    // A wall that cannot be built (here a folder to hide that only this process's own /proc has) keeps the run
    // from starting and says why where the run's result shows; the sandbox is not taken for missing, and the
    // program never runs outside it.
    void aWallThatCannotBeBuiltRefusesTheRun()
    {
        skipUnlessContained(WorkspaceRunner::Sandboxing::whenAvailable);
        SeparateHome home;
        QProcessEnvironment environment = home.environment();
        environment.insert("XDG_RUNTIME_DIR", "/proc/self/fdinfo");
        const QString ran = home.path("ran");
        for (const RunAs &user : usersToRunAs()) {
            QVERIFY(home.handTo(user.uid));
            const QString console = SeparateHome::run(user, environment, "touch '" + ran + "'\necho ran\n");
            const QString context = QString(user.label) + ":\n" + console;
            QVERIFY2(console.startsWith("[$]$ bash probe.sh\n[e]Could not start bash: its sandbox, which keeps the "
                                        "keyring and Ovri's settings and data out of reach, cannot be built here "
                                        "(bwrap: "),
                     qPrintable(context));
            QVERIFY2(console.endsWith(")\n[s]\n● Failed to start.\n\nexit code: -1\n"), qPrintable(context));
            QVERIFY(!QFileInfo::exists(ran));
        }
    }

    // A session bus on an abstract socket has no file to cover: a run neither finds it nor connects to it.
    void aBusOnAnAbstractSocketIsOutOfReach()
    {
        skipUnlessContained(WorkspaceRunner::Sandboxing::whenAvailable);
        QLocalServer bus;
        bus.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        QVERIFY2(bus.listen("ovri-bus-" + freshKey()), qPrintable(bus.errorString()));
        const QString name = bus.fullServerName();
        SeparateHome home;
        QProcessEnvironment environment = home.environment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS",
                           "unix:abstract=" + name + ",guid=0123456789abcdef0123456789abcdef");
        const QString program = "exec 2>&1\ngrep -c '" + name + "' /proc/net/unix\n"
                                "python3 -c 'import socket, sys\n"
                                "try:\n"
                                "    socket.socket(socket.AF_UNIX).connect(\"\\0\" + sys.argv[1])\n"
                                "    print(\"connected\")\n"
                                "except OSError:\n"
                                "    print(\"not reached\")' '" + name + "'\n";
        const auto reached = [&bus] {
            const bool any = bus.hasPendingConnections() || bus.waitForNewConnection(0);
            while (bus.hasPendingConnections())
                bus.nextPendingConnection(); // the server keeps it
            return any;
        };
        // Outside the sandbox, the bus is there to be found.
        QProcess outside;
        outside.start("bash", {"-c", program});
        QVERIFY(outside.waitForFinished(30000));
        QCOMPARE(outside.readAllStandardOutput(), "1\nconnected\n");
        QVERIFY(reached());
        for (const RunAs &user : usersToRunAs()) {
            QVERIFY(home.handTo(user.uid));
            const QString console = SeparateHome::run(user, environment, program);
            QVERIFY2(console.contains("[o]0\nnot reached\n[s]"), qPrintable(QString(user.label) + ":\n" + console));
            QVERIFY(!reached());
        }
    }

    // A TMPDIR that cannot hold files gives way to /tmp, as for other programs: runs start there, in the
    // sandbox too, and never in a folder at the root of the file system.
    void anUnusableTemporaryFolderGivesWayToTmp_data()
    {
        QTest::addColumn<WorkspaceRunner::Sandboxing>("sandboxing");
        QTest::addColumn<QString>("unusable");
        for (const char *unusable : {"missing", "a file", "not writable"})
            addSandboxingRows(unusable, [unusable](QTestData &row) { row << QString(unusable); });
    }
    void anUnusableTemporaryFolderGivesWayToTmp()
    {
        QFETCH(WorkspaceRunner::Sandboxing, sandboxing);
        QFETCH(QString, unusable);
        skipUnlessContained(sandboxing);
        const QString named = m_temp.path() + "/unusable-" + freshKey();
        if (unusable == "a file") {
            QFile file(named);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (unusable == "not writable") {
            if (::geteuid() == 0)
                QSKIP("permissions do not hold for root");
            QVERIFY(QDir().mkpath(named));
            QVERIFY(QFile::setPermissions(named, QFile::ReadOwner | QFile::ExeOwner));
        }
        const ScopedEnvironment temporary("TMPDIR", QFile::encodeName(named));

        WorkspaceRunner runner(sandboxing);
        const QString key = freshKey();
        const auto entry = workspaceFile("where.sh", "pwd");
        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, key, 30));
        const QString runFolder = "/tmp/ovri-" + QString::number(::getuid()) + "/OvriDesktopRun/" + key;
        QDir(runFolder).removeRecursively();
        QCOMPARE(outcome.output, runFolder + "\n");
        QCOMPARE(outcome.exitCode, 0);
    }

    // Whatever a program starts ends with its run: when the program ends by itself, at the time limit, on
    // Stop, when a newer run replaces it and when the application quits, also when it detached a helper.
    void nothingOutlivesTheRun_data()
    {
        QTest::addColumn<WorkspaceRunner::Sandboxing>("sandboxing");
        QTest::addColumn<QString>("ending");
        for (const char *ending : {"ends by itself", "time limit", "stop", "newer run", "quit"})
            addSandboxingRows(ending, [ending](QTestData &row) { row << QString(ending); });
    }
    void nothingOutlivesTheRun()
    {
        QFETCH(WorkspaceRunner::Sandboxing, sandboxing);
        QFETCH(QString, ending);
        skipUnlessContained(sandboxing);
        WorkspaceRunner runner(sandboxing);
        const QString mark = uniqueMark();
        if (ending == "ends by itself" || ending == "time limit") {
            const bool waits = ending == "time limit";
            const auto entry = detachingProgram(mark, waits ? "time.sleep(100)\n" : "");
            const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, freshKey(), waits ? 6 : 30));
            QCOMPARE(outcome.output, "detached\n");
            QCOMPARE(outcome.timedOut, waits);
        } else {
            const auto entry = detachingProgram(mark, "time.sleep(100)\n");
            runner.run({entry}, entry, freshKey());
            QTRY_VERIFY2_WITH_TIMEOUT(consoleText(runner).contains("detached"), qPrintable(consoleText(runner)), 20000);
            // The helper's command line shows a moment after its exec closed the pipe.
            QTRY_VERIFY_WITH_TIMEOUT(processRunsWith(mark), 20000);
            if (ending == "stop")
                runner.stop();
            else if (ending == "newer run")
                runner.run({workspaceFile("next.sh", "echo next")}, workspaceFile("next.sh", "echo next"), freshKey());
            else
                QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            QTRY_VERIFY_WITH_TIMEOUT(!runner.isRunning(), 20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!processRunsWith(mark), 20000);
    }

    // A process that forks and lets its parent exit, over and over, is never where a look at the processes saw
    // it; it ends with its run all the same, also when each copy asks for a session of its own.
    void aProcessThatKeepsForkingEndsWithTheRun_data()
    {
        QTest::addColumn<WorkspaceRunner::Sandboxing>("sandboxing");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("hops");
        for (const char *ending : {"ends by itself", "time limit", "stop", "quit"}) {
            for (const char *hops : {"group", "sessions"}) {
                addSandboxingRows(qPrintable(QString(ending) + ", " + hops),
                                  [ending, hops](QTestData &row) { row << QString(ending) << QString(hops); });
            }
        }
    }
    void aProcessThatKeepsForkingEndsWithTheRun()
    {
        QFETCH(WorkspaceRunner::Sandboxing, sandboxing);
        QFETCH(QString, ending);
        QFETCH(QString, hops);
        skipUnlessContained(sandboxing);
        const QString lock = m_temp.path() + "/hopper-" + freshKey();
        const auto hopper = [&](const char *first) {
            return workspaceFile("hop.sh", "exec '" FORK_HOPPER_CHILD "' '" + lock + "' " + first + ' ' + hops + '\n');
        };
        WorkspaceRunner runner(sandboxing);
        if (ending == "ends by itself" || ending == "time limit") {
            const bool waits = ending == "time limit";
            const auto entry = hopper(waits ? "stays" : "exits");
            const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, freshKey(), waits ? 2 : 30));
            QCOMPARE(outcome.output, "hopping\n");
            QCOMPARE(outcome.timedOut, waits);
        } else {
            const auto entry = hopper("stays");
            runner.run({entry}, entry, freshKey());
            QTRY_VERIFY2_WITH_TIMEOUT(consoleText(runner).contains("hopping"), qPrintable(consoleText(runner)), 20000);
            if (ending == "stop")
                runner.stop();
            else
                QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            QTRY_VERIFY_WITH_TIMEOUT(!runner.isRunning(), 20000);
        }
        // Every copy holds the lock: it is free once none is left.
        QTRY_VERIFY_WITH_TIMEOUT(lockIsFree(lock), 20000);
    }

    // A stopped run's end never reaches the run after it: what the next program leaves running is its own.
    void theEndOfAStoppedRunSparesTheNextOne()
    {
        auto *stopped = new RunProcess({"sleep", uniqueMark()}, m_temp.path(), RunProcess::Containment::processTree);
        QString error;
        QVERIFY2(stopped->start(error), qPrintable(error));
        const QPointer<RunProcess> watched = stopped;
        stopped->abandon();
        QTRY_VERIFY_WITH_TIMEOUT(!watched || !watched->isRunning(), 20000);

        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        const QString mark = uniqueMark();
        const auto entry = detachingProgram(mark, "time.sleep(100)\n");
        runner.run({entry}, entry, freshKey());
        QTRY_VERIFY_WITH_TIMEOUT(processRunsWith(mark), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!watched, 20000); // the stopped run has settled and gone
        QVERIFY(processRunsWith(mark));
        runner.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!processRunsWith(mark), 20000);
    }

    // A program of a run that ignores the request to end and keeps swapping a folder in the run folder (or,
    // without the sandbox, in the preview folder) with a link to a folder of the settings never gets the
    // application to remove what the link points to when that folder is made again: at the next run of the
    // chat while the program still runs, or when the preview is written again.
    void aLinkSwappedInWhileAFolderIsEmptiedIsNeverFollowed_data()
    {
        QTest::addColumn<WorkspaceRunner::Sandboxing>("sandboxing");
        QTest::addColumn<bool>("inPreview");
        addSandboxingRows("run folder", [](QTestData &row) { row << false; });
        // In the sandbox a run does not reach the preview folder at all (aRunReachesNoFolderOfAnotherChat).
        QTest::newRow("preview folder, fallback") << WorkspaceRunner::Sandboxing::never << true;
    }
    void aLinkSwappedInWhileAFolderIsEmptiedIsNeverFollowed()
    {
        QFETCH(WorkspaceRunner::Sandboxing, sandboxing);
        QFETCH(bool, inPreview);
        skipUnlessContained(sandboxing);
        const QString precious = AppPaths::configFolder() + "/precious-" + freshKey();
        const QString kept = precious + "/kept.json";
        QVERIFY(QDir().mkpath(precious));
        QFile keptFile(kept);
        QVERIFY(keptFile.open(QIODevice::WriteOnly) && keptFile.write("{}") == 2);
        keptFile.close();

        const QString key = freshKey();
        QString error;
        QStringList skipped;
        const QString folder = inPreview ? PreviewFolder::write(key, {}, error) : RunFolder::prepare(key, {}, skipped, error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        const auto swapper =
            workspaceFile("swap.sh", "exec '" LINK_SWAPPER_CHILD "' '" + precious + "' '" + folder + "'\n");
        WorkspaceRunner runner(sandboxing);
        runner.run({swapper}, swapper, key);
        QTRY_VERIFY2_WITH_TIMEOUT(consoleText(runner).contains("swapping"), qPrintable(consoleText(runner)), 20000);

        const QList<WorkspaceFile> files{workspaceFile("index.html", "<p>page</p>")};
        for (int attempt = 1; attempt <= 500; ++attempt) {
            if (inPreview)
                PreviewFolder::write(key, files, error);
            else
                RunFolder::prepare(key, files, skipped, error);
            QVERIFY2(QFile::exists(kept), qPrintable(QString("followed the link at attempt %1").arg(attempt)));
        }
        if (!inPreview) {
            // The next run of the chat starts while the swapper is still in its grace after the request to end.
            runner.run({swapper}, swapper, key);
            QTRY_VERIFY_WITH_TIMEOUT(consoleText(runner).contains("swapping"), 20000);
            QVERIFY(QFile::exists(kept));
        }
        runner.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!processRunsWith(precious), 20000);
        QVERIFY(QFile::exists(kept));
    }

    // A program of one chat's run reaches no folder of another chat's runs or previews: it finds only its own
    // folder, and neither reads, writes nor replaces theirs.
    void aRunReachesNoFolderOfAnotherChat()
    {
        skipUnlessContained(WorkspaceRunner::Sandboxing::whenAvailable);
        const QString otherKey = freshKey();
        const QList<WorkspaceFile> otherFiles{workspaceFile("notes.txt", "the other chat's own")};
        QString error;
        QStringList skipped;
        const QString otherRun = RunFolder::prepare(otherKey, otherFiles, skipped, error);
        const QString otherPreview = PreviewFolder::write(otherKey, otherFiles, error);
        const QString base = PrivateTempFolder::base(error);
        QVERIFY2(!otherRun.isEmpty() && !otherPreview.isEmpty() && !base.isEmpty(), qPrintable(error));

        const QString ownKey = freshKey();
        const auto entry = workspaceFile(
            "reach.sh", "exec 2>&1\nls -A '" + base + "' '" + base + "/OvriDesktopRun'\necho listed\n"
                        "cat '" + otherRun + "/notes.txt' '" + otherPreview + "/notes.txt'\n"
                        "echo changed > '" + otherRun + "/notes.txt'\necho added > '" + otherRun + "/added.txt'\n"
                        "echo changed > '" + otherPreview + "/notes.txt'\n"
                        "mv '" + otherRun + "' '" + base + "/OvriDesktopRun/moved' && ln -s / '" + otherRun + "'\n"
                        "echo done\n");
        WorkspaceRunner runner;
        const auto outcome = TaskRunner::run(runner.agentRun({entry}, entry, ownKey, 30));
        QVERIFY2(outcome.output.startsWith(base + ":\nOvriDesktopRun\n\n" + base + "/OvriDesktopRun:\n" + ownKey +
                                           "\nlisted\n"),
                 qPrintable(outcome.output));
        QVERIFY2(!outcome.output.contains("the other chat's own"), qPrintable(outcome.output));
        QVERIFY2(outcome.output.endsWith("done\n"), qPrintable(outcome.output));
        for (const QString &folder : {otherRun, otherPreview}) {
            QVERIFY(!QFileInfo(folder).isSymLink());
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{"notes.txt"});
            QFile notes(folder + "/notes.txt");
            QVERIFY(notes.open(QIODevice::ReadOnly));
            QCOMPARE(notes.readAll(), "the other chat's own");
        }
    }

    // A run whose folder has been replaced by a link does not start: not in the folder the link points to,
    // nor anywhere else.
    void aRunFolderReplacedByALinkIsRefused_data()
    {
        QTest::addColumn<WorkspaceRunner::Sandboxing>("sandboxing");
        addSandboxingRows("link");
    }
    void aRunFolderReplacedByALinkIsRefused()
    {
        QFETCH(WorkspaceRunner::Sandboxing, sandboxing);
        skipUnlessContained(sandboxing);
        QTemporaryDir elsewhere;
        const QString folder = m_temp.path() + "/run-" + freshKey();
        QVERIFY(QFile::link(elsewhere.path(), folder));
        auto *process = new RunProcess({"sh", "-c", "echo escaped > ./escaped"}, folder,
                                       sandboxIn(sandboxing) ? RunProcess::Containment::sandbox
                                                             : RunProcess::Containment::processTree);
        QString error;
        const bool started = process->start(error); // a started run deletes itself once it has ended
        if (!started)
            delete process;
        QVERIFY2(!started, "the run started");
        QCOMPARE(error, "“" + folder + "” has been replaced by a link, which is never followed.");
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // A folder bound inside a run folder (by the user, or by a program where it may mount) is no part of it:
    // making the run folder afresh for the chat's next run leaves the bound folder and all it holds alone.
    void aFolderBoundIntoARunFolderIsLeftWhole()
    {
        if (const auto whyNot = PrivateMounts::unavailableReason())
            QSKIP(qPrintable(*whyNot));
        const QString key = freshKey();
        QString error;
        QStringList skipped;
        const QString folder = RunFolder::prepare(key, {}, skipped, error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        QVERIFY(QDir(folder).mkdir("settings"));
        // Next to the run folders, so on the same device.
        const QString settings = m_temp.path() + "/settings-" + key;
        const QStringList stored{"profile.json", "providers/openai.json"};
        for (const QString &name : stored) {
            QVERIFY(QDir().mkpath(QFileInfo(settings + '/' + name).path()));
            QFile file(settings + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{}") == 2);
        }

        QProcess refresh;
        refresh.start("unshare", PrivateMounts::unshareOptions() +
                                     QStringList{"sh", "-c", "mount --bind \"$1\" \"$2\" && exec \"$3\" \"$4\"",
                                                 "sh", settings, folder + "/settings", RUN_FOLDER_REFRESH_CHILD, key});
        QVERIFY(refresh.waitForFinished(30000));
        QVERIFY2(refresh.exitCode() == 0, refresh.readAllStandardError().constData());
        QCOMPARE(refresh.readAllStandardOutput(), "refreshed\n");
        for (const QString &name : stored)
            QVERIFY2(QFile::exists(settings + '/' + name), qPrintable(name));
    }

    // A process that keeps putting a link where the run folder's files go never gets a file written outside.
    void aLinkPutInTheWayIsNeverFollowed()
    {
        QTemporaryDir elsewhere;
        const QString key = freshKey();
        QStringList skipped;
        QString error;
        const QString folder = RunFolder::prepare(key, {}, skipped, error);
        QVERIFY(!folder.isEmpty());
        std::atomic<bool> done = false;
        std::thread intruder([&] {
            while (!done)
                QFile::link(elsewhere.path(), folder + "/src");
        });
        const QList<WorkspaceFile> files{workspaceFile("src/app.py", "x"), workspaceFile("src/lib/util.py", "y")};
        for (int attempt = 0; attempt < 300; ++attempt)
            RunFolder::prepare(key, files, skipped, error);
        done = true;
        intruder.join();
        QDirIterator written(elsewhere.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
    }
};
OVRI_TEST(RunContainmentTest);

#include "tst_runcontainment.moc"
