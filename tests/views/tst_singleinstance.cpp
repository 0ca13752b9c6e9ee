#include "platform/AppPaths.h"
#include "platform/SingleInstance.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
// The key the program uses: its settings and data folders, here those of the test's environment.
QString programKey()
{
    return AppPaths::configFolder() + '\n' + AppPaths::dataFolder();
}

std::unique_ptr<QProcess> startProgram()
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program->setProcessEnvironment(environment);
    program->start(OVRI_PROGRAM);
    program->waitForStarted();
    return program;
}

// Waits until a program answers on the key's socket (a file left behind by an ended one never does).
bool waitUntilAnswering()
{
    return QTest::qWaitFor(
        [] {
            QLocalSocket socket;
            socket.connectToServer(SingleInstance::socketPath(programKey()));
            return socket.waitForConnected(1000);
        },
        20000);
}

void stop(QProcess &program)
{
    program.kill();
    program.waitForFinished();
}

// Sets (or with nothing, unsets) an environment variable of this process and of the programs it starts,
// until it goes.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char *name, const std::optional<QString> &value)
        : m_name(name)
        , m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value ? std::optional(QFile::encodeName(*value)) : std::nullopt);
    }
    ~EnvironmentOverride() { set(m_previous); }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_previous;
};

QString makePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString privateTemporaryBase(const QString &temporaryFolder)
{
    return temporaryFolder + "/ovri-" + QString::number(::getuid());
}

enum class Obstacle { FolderAtSocketPath, SocketPathTooLong, InstanceFolderNotWritable, PrivateTemporaryFolderIsALink };
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondLaunchRaisesTheFirstAndExits()
    {
        TestEnvironment env;
        SingleInstance running(programKey());
        QCOMPARE(running.claim(), SingleInstance::Claim::Claimed);
        QSignalSpy raised(&running, &SingleInstance::activationRequested);

        auto second = startProgram();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(raised.size(), 1);
    }

    void runningProgramKeepsItsPlace()
    {
        TestEnvironment env;
        auto first = startProgram();
        QVERIFY(waitUntilAnswering());
        auto second = startProgram();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void crashedInstanceDoesNotBlockTheNextLaunch()
    {
        TestEnvironment env;
        auto crashed = startProgram();
        QVERIFY(waitUntilAnswering());
        stop(*crashed); // killed: its socket file stays behind
        QVERIFY(QFileInfo::exists(SingleInstance::socketPath(programKey())));

        auto next = startProgram();
        QVERIFY(waitUntilAnswering());
        QCOMPARE(next->state(), QProcess::Running);
        SingleInstance probe(programKey());
        QCOMPARE(probe.claim(), SingleInstance::Claim::HandedOver); // the new one answers
        stop(*next);
    }

    void launchesAtTheSameMomentLeaveOneRunning()
    {
        TestEnvironment env;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < 3; ++i)
            programs.push_back(startProgram());
        const auto running = [&] {
            return std::count_if(programs.begin(), programs.end(),
                                 [](const auto &program) { return program->state() == QProcess::Running; });
        };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 20000);
        QTest::qWait(1000);
        QCOMPARE(running(), 1);
        for (auto &program : programs)
            if (program->state() == QProcess::Running)
                stop(*program);
            else
                QCOMPARE(program->exitCode(), 0);
    }

    // When the program cannot make sure it is the only one running, it says so and does not start: it never
    // becomes a second writer of the same stores.
    void claimThatCannotBeMadeStartsNothing_data()
    {
        QTest::addColumn<Obstacle>("obstacle");
        QTest::newRow("a folder at the socket path") << Obstacle::FolderAtSocketPath;
        QTest::newRow("a socket path over 107 bytes") << Obstacle::SocketPathTooLong;
        QTest::newRow("an instance folder it cannot write") << Obstacle::InstanceFolderNotWritable;
        QTest::newRow("a link in place of the private temporary folder") << Obstacle::PrivateTemporaryFolderIsALink;
    }
    void claimThatCannotBeMadeStartsNothing()
    {
        QFETCH(Obstacle, obstacle);
        TestEnvironment env;
        std::optional<QString> runtimeFolder = makePrivateFolder(env.root() + "/run");
        if (obstacle == Obstacle::SocketPathTooLong)
            runtimeFolder = makePrivateFolder(env.root() + '/' + QString(90, 'r'));
        else if (obstacle == Obstacle::PrivateTemporaryFolderIsALink)
            runtimeFolder.reset();
        EnvironmentOverride runtime("XDG_RUNTIME_DIR", runtimeFolder);
        EnvironmentOverride temporary("TMPDIR", makePrivateFolder(env.root() + "/tmp"));

        switch (obstacle) {
        case Obstacle::FolderAtSocketPath:
            QVERIFY(QDir().mkpath(SingleInstance::socketPath(programKey())));
            break;
        case Obstacle::SocketPathTooLong:
            QCOMPARE(SingleInstance::socketPath(programKey()), QString());
            break;
        case Obstacle::InstanceFolderNotWritable:
            if (::geteuid() == 0)
                QSKIP("permissions do not hold for root");
            QVERIFY(QFile::setPermissions(QFileInfo(SingleInstance::socketPath(programKey())).path(),
                                          QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Obstacle::PrivateTemporaryFolderIsALink:
            QVERIFY(QFile::link(makePrivateFolder(env.root() + "/elsewhere"), privateTemporaryBase(env.root() + "/tmp")));
            break;
        }

        auto program = startProgram();
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
        const QString said = QString::fromLocal8Bit(program->readAllStandardError());
        QVERIFY2(said.contains("Ovri cannot make sure that no other copy of it is running ("), qPrintable(said));
    }

    // Without a runtime folder that is private to the user, the socket goes to the user's private temporary
    // folder, never to a folder others could have made.
    void unusableRuntimeFolderGivesWayToAPrivateOne_data()
    {
        QTest::addColumn<std::optional<QString>>("runtimeFolder");
        QTest::newRow("not set") << std::optional<QString>();
        QTest::newRow("relative") << std::optional<QString>("run");
        QTest::newRow("open to others") << std::optional<QString>("/tmp");
    }
    void unusableRuntimeFolderGivesWayToAPrivateOne()
    {
        QFETCH(std::optional<QString>, runtimeFolder);
        TestEnvironment env;
        const QString temporaryFolder = makePrivateFolder(env.root() + "/tmp");
        EnvironmentOverride runtime("XDG_RUNTIME_DIR", runtimeFolder);
        EnvironmentOverride temporary("TMPDIR", temporaryFolder);

        auto first = startProgram();
        const QString socket = SingleInstance::socketPath(programKey());
        QVERIFY2(socket.startsWith(privateTemporaryBase(temporaryFolder) + '/'), qPrintable(socket));
        QVERIFY(waitUntilAnswering());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(QFileInfo(socket).path()).permissions() & others, QFile::Permissions());
        auto second = startProgram();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }
};
OVRI_TEST(SingleInstanceTest);

#include "tst_singleinstance.moc"
