#include "InspectedOvri.h"
#include "ViewTreeQueries.h"
#include "core/ConversationFiles.h"
#include "platform/AppPaths.h"
#include "platform/FolderLock.h"
#include "platform/SingleInstance.h"
#include "support/PrivateMounts.h"
#include "support/RealisticChats.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
// The store folders the program uses: its settings and data folders, here those of the test's environment.
QStringList programStores()
{
    return {AppPaths::configFolder(), AppPaths::dataFolder()};
}

std::unique_ptr<QProcess> startProgram(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    auto program = std::make_unique<QProcess>();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program->setProcessEnvironment(environment);
    program->start(OVRI_PROGRAM);
    program->waitForStarted();
    return program;
}

// Waits until a program holding the stores answers where it says it listens (a socket left behind by an
// ended one never does).
bool waitUntilAnswering()
{
    return QTest::qWaitFor(
        [] {
            QFile lock(AppPaths::configFolder() + "/instance.lock");
            if (!lock.open(QIODevice::ReadOnly))
                return false;
            QLocalSocket socket;
            socket.connectToServer(QString::fromUtf8(lock.readLine().trimmed()));
            return socket.waitForConnected(1000);
        },
        20000);
}

// Waits for the program to end while this process answers on the bus.
bool waitUntilEnded(QProcess &program)
{
    return QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 30000);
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

// Saves two chats where the program finds them; returns their titles.
QStringList seedChats(const TestEnvironment &env)
{
    const QList<Conversation> chats = RealisticChats::make(2, 400);
    auto defaults = env.openDefaults();
    ConversationFiles files(*defaults, "tavo_conversations", AppPaths::dataFolder());
    files.write(chats);
    files.waitForWrites();
    return {chats[0].title, chats[1].title};
}

// Whether the window lists a chat of each title.
bool showsChats(const QJsonArray &tree, const QStringList &titles)
{
    QString rows;
    for (const QJsonObject &row : ViewTree::all(tree, "conversationRow"))
        rows += row.value("name").toString() + '\n' + ViewTree::text(row) + '\n';
    return std::all_of(titles.begin(), titles.end(), [&](const QString &title) { return rows.contains(title); });
}

// Waits until the program's windows satisfy `holds`; the last snapshot taken is left in `shown`.
template <typename Condition>
bool waitUntilShown(const InspectedOvri &ovri, Condition holds, QJsonArray &shown)
{
    return QTest::qWaitFor([&] {
        shown = ovri.snapshot();
        return !shown.isEmpty() && holds(shown);
    }, 60000);
}

QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

enum class Obstacle { FolderAtSocketPath, SocketPathTooLong, InstanceFolderNotWritable, PrivateTemporaryFolderIsALink };

// Ways the settings and data folders can be one folder.
enum class Sharing { SameBaseFolder, DataLinkToSettings };

// What a read-only settings folder holds of the lock.
enum class ReadOnlyLock { NoLockFile, LockFileFromBefore };

// Ways two launches can name the same stores differently, or reach each other through different folders.
enum class Naming { RuntimeFolders, TemporaryFolders, SettingsWithTrailingSlash, SettingsThroughLink, DataThroughLink };

// The desktop's notification service, as the program reaches it on the session bus.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    bool registerOnBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots) && bus.registerService(service);
    }
    ~NotificationService() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(service);
        bus.unregisterObject(objectPath);
    }

    QStringList shown; // summary and body of each notification

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        shown << summary + '\n' + body;
        return uint(shown.size());
    }

private:
    const QString service = "org.freedesktop.Notifications";
    const QString objectPath = "/org/freedesktop/Notifications";
};
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondLaunchRaisesTheFirstAndExits()
    {
        TestEnvironment env;
        SingleInstance running(programStores());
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
        QVERIFY(QFileInfo::exists(SingleInstance::socketPath(programStores())));

        auto next = startProgram();
        QVERIFY(waitUntilAnswering());
        QCOMPARE(next->state(), QProcess::Running);
        SingleInstance probe(programStores());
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
            QVERIFY(QDir().mkpath(SingleInstance::socketPath(programStores())));
            break;
        case Obstacle::SocketPathTooLong:
            QCOMPARE(SingleInstance::socketPath(programStores()), QString());
            break;
        case Obstacle::InstanceFolderNotWritable:
            if (::geteuid() == 0)
                QSKIP("permissions do not hold for root");
            QVERIFY(QFile::setPermissions(QFileInfo(SingleInstance::socketPath(programStores())).path(),
                                          QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Obstacle::PrivateTemporaryFolderIsALink:
            QVERIFY(QFile::link(makePrivateFolder(env.root() + "/elsewhere"), privateTemporaryBase(env.root() + "/tmp")));
            break;
        }

        NotificationService desktop;
        QVERIFY(desktop.registerOnBus());
        auto program = startProgram();
        QVERIFY(waitUntilEnded(*program));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
        const QString said = QString::fromLocal8Bit(program->readAllStandardError());
        const QString why = "Ovri cannot make sure that no other copy of it is running (";
        QVERIFY2(said.contains(why), qPrintable(said));
        // A launch from the desktop has no terminal: the desktop shows the same words.
        QCOMPARE(desktop.shown.size(), 1);
        QVERIFY2(desktop.shown.first().startsWith("Ovri did not start\n" + why), qPrintable(desktop.shown.first()));
    }

    // One folder for settings and data is locked once: the program starts, shows the chats and still keeps a
    // later launch out.
    void settingsAndDataInOneFolder_data()
    {
        QTest::addColumn<Sharing>("sharing");
        QTest::newRow("one base folder for both") << Sharing::SameBaseFolder;
        QTest::newRow("the data folder a link to the settings folder") << Sharing::DataLinkToSettings;
    }
    void settingsAndDataInOneFolder()
    {
        QFETCH(Sharing, sharing);
        TestEnvironment env;
        std::optional<EnvironmentOverride> data;
        if (sharing == Sharing::SameBaseFolder)
            data.emplace("XDG_DATA_HOME", env.configHome());
        else
            QVERIFY(QFile::link(AppPaths::configFolder(), env.dataHome() + "/Ovri"));
        QCOMPARE(QFileInfo(AppPaths::dataFolder()).canonicalFilePath(), QFileInfo(AppPaths::configFolder()).canonicalFilePath());
        const QStringList titles = seedChats(env);

        InspectedOvri ovri(offscreenEnvironment(), env.root());
        QJsonArray shown;
        QVERIFY2(waitUntilShown(ovri, [&](const QJsonArray &tree) { return showsChats(tree, titles); }, shown),
                 QJsonDocument(shown).toJson().left(4000).constData());
        auto later = startProgram();
        QVERIFY(later->waitForFinished(60000));
        QCOMPARE(later->exitCode(), 0); // it reached the running copy
        QVERIFY(ovri.isRunning());
    }

    // A settings folder on a read-only file system: the program starts, shows the chats and says that changes
    // cannot be saved; a later launch on it still hands over to the running one.
    void readOnlySettingsFolder_data()
    {
        QTest::addColumn<ReadOnlyLock>("lock");
        QTest::newRow("no lock file") << ReadOnlyLock::NoLockFile;
        QTest::newRow("a lock file from an earlier start") << ReadOnlyLock::LockFileFromBefore;
    }
    void readOnlySettingsFolder()
    {
        QFETCH(ReadOnlyLock, lock);
        if (const auto whyNot = PrivateMounts::unavailableReason())
            QSKIP(qPrintable(*whyNot));
        TestEnvironment env;
        const QStringList titles = seedChats(env);
        if (lock == ReadOnlyLock::LockFileFromBefore) {
            QFile earlier(AppPaths::configFolder() + "/instance.lock");
            QVERIFY(earlier.open(QIODevice::WriteOnly));
        }
        const QStringList readOnlySettings = PrivateMounts::withReadOnlyFolder(AppPaths::configFolder());

        InspectedOvri ovri(offscreenEnvironment(), env.root(), readOnlySettings);
        QJsonArray shown;
        QVERIFY2(waitUntilShown(ovri, [&](const QJsonArray &tree) {
            return showsChats(tree, titles)
                && ViewTree::text(ViewTree::first(tree, "storedDataNotice")).contains("Your chats cannot be saved right now: ");
        }, shown), QJsonDocument(shown).toJson().left(4000).constData());

        QProcess later;
        later.setProcessEnvironment(offscreenEnvironment());
        later.start(readOnlySettings.first(), readOnlySettings.mid(1) << OVRI_PROGRAM);
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitCode(), 0); // it reached the running copy
        QVERIFY(ovri.isRunning());
    }

    // A lock file this user may not even read (left by a launch as another user) stops the launch with a
    // notice that names the file and what to do.
    void lockFileNobodyHereMayOpen()
    {
        if (::geteuid() == 0)
            QSKIP("permissions do not hold for root");
        TestEnvironment env;
        const QString lockFile = AppPaths::configFolder() + "/instance.lock";
        QFile left(lockFile);
        QVERIFY(left.open(QIODevice::WriteOnly));
        QVERIFY(left.setPermissions({}));

        NotificationService desktop;
        QVERIFY(desktop.registerOnBus());
        auto program = startProgram();
        QVERIFY(waitUntilEnded(*program));
        QCOMPARE(program->exitCode(), 1);
        const QString why = "cannot open " + lockFile + ": Permission denied; remove that file and start Ovri again";
        const QString said = QString::fromLocal8Bit(program->readAllStandardError());
        QVERIFY2(said.contains(why), qPrintable(said));
        QCOMPARE(desktop.shown.size(), 1);
        QVERIFY2(desktop.shown.first().contains(why), qPrintable(desktop.shown.first()));
    }

    // Whatever the launches' environments call the stores, only one copy writes them; a later one hands over
    // to it and exits.
    void differentlyNamedLaunchesLeaveOneRunning_data()
    {
        QTest::addColumn<Naming>("naming");
        QTest::newRow("different runtime folders") << Naming::RuntimeFolders;
        QTest::newRow("different temporary folders") << Naming::TemporaryFolders;
        QTest::newRow("settings named with a trailing slash") << Naming::SettingsWithTrailingSlash;
        QTest::newRow("settings named through a link") << Naming::SettingsThroughLink;
        QTest::newRow("data named through a link") << Naming::DataThroughLink;
    }
    void differentlyNamedLaunchesLeaveOneRunning()
    {
        QFETCH(Naming, naming);
        TestEnvironment env;
        QProcessEnvironment first = QProcessEnvironment::systemEnvironment();
        QProcessEnvironment second = first;
        switch (naming) {
        case Naming::RuntimeFolders:
            first.insert("XDG_RUNTIME_DIR", makePrivateFolder(env.root() + "/run-a"));
            second.insert("XDG_RUNTIME_DIR", makePrivateFolder(env.root() + "/run-b"));
            break;
        case Naming::TemporaryFolders:
            first.remove("XDG_RUNTIME_DIR");
            second.remove("XDG_RUNTIME_DIR");
            first.insert("TMPDIR", makePrivateFolder(env.root() + "/tmp-a"));
            second.insert("TMPDIR", makePrivateFolder(env.root() + "/tmp-b"));
            break;
        case Naming::SettingsWithTrailingSlash:
            second.insert("XDG_CONFIG_HOME", env.configHome() + "/");
            break;
        case Naming::SettingsThroughLink:
            QVERIFY(QFile::link(env.configHome(), env.root() + "/config-link"));
            second.insert("XDG_CONFIG_HOME", env.root() + "/config-link");
            break;
        case Naming::DataThroughLink:
            QVERIFY(QFile::link(env.dataHome(), env.root() + "/data-link"));
            second.insert("XDG_DATA_HOME", env.root() + "/data-link");
            break;
        }

        auto running = startProgram(first);
        QVERIFY(waitUntilAnswering());
        auto later = startProgram(second);
        QVERIFY(later->waitForFinished(60000)); // a loaded machine starts a program slowly
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), 0); // it reached the running copy
        QCOMPARE(running->state(), QProcess::Running);
        stop(*running);
    }

    // A copy that holds the stores but cannot be reached keeps them: the launch waits for it a while, then
    // says why it does not start.
    void unreachableRunningCopyKeepsTheStores()
    {
        TestEnvironment env;
        FolderLock held(AppPaths::dataFolder()); // holds the data folder and never says where it listens
        QString error;
        QCOMPARE(held.tryLock(error), FolderLock::Outcome::Held);

        NotificationService desktop;
        QVERIFY(desktop.registerOnBus());
        auto program = startProgram();
        QVERIFY(waitUntilEnded(*program));
        QCOMPARE(program->exitCode(), 1);
        const QString why = "Another copy of Ovri is running on the same chats, but it could not be brought forward";
        QVERIFY(QString::fromLocal8Bit(program->readAllStandardError()).contains(why));
        QCOMPARE(desktop.shown.size(), 1);
        QVERIFY(desktop.shown.first().contains(why));

        held.unlock();
        auto next = startProgram();
        QVERIFY(waitUntilAnswering());
        stop(*next);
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
        const QString socket = SingleInstance::socketPath(programStores());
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

    // A TMPDIR naming a folder that does not exist gives way to /tmp: without a runtime folder the program
    // keeps its socket in its private folder there, starts, and says why TMPDIR was not used.
    void aMissingTemporaryFolderGivesWayToTmp()
    {
        TestEnvironment env;
        const QString missing = env.root() + "/missing";
        EnvironmentOverride runtime("XDG_RUNTIME_DIR", std::nullopt);
        EnvironmentOverride temporary("TMPDIR", missing);

        auto program = startProgram();
        const QString socket = SingleInstance::socketPath(programStores());
        QVERIFY2(socket.startsWith(privateTemporaryBase("/tmp") + '/'), qPrintable(socket));
        QVERIFY(waitUntilAnswering());
        stop(*program);
        const QString told = QString::fromLocal8Bit(program->readAllStandardError());
        QVERIFY2(told.contains(missing + ": No such file or directory") && told.contains("go to /tmp"), qPrintable(told));
    }
};
OVRI_TEST(SingleInstanceTest);

#include "tst_singleinstance.moc"
