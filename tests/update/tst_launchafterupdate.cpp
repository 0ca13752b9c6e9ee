#include "UpdateArchives.h"
#include "server/LocalAPIServerStore.h"
#include "support/FreeLoopbackPort.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "update/SelfUpdateInstaller.h"
#include "update/UpdateChecker.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <unistd.h>

using namespace UpdateArchives;

namespace {
bool acceptsConnectionsOn(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

QString makePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

// The real program, run from an application folder that an update has just replaced.
class LaunchAfterUpdateTest : public QObject {
    Q_OBJECT
private slots:
    // The previous version stays beside the new one once the new one has started and ended: the user can go
    // back to it by hand until the next update takes its place.
    void previousVersionStaysAfterTheNewOneHasRun()
    {
        TestEnvironment env;
        const QString appFolder = env.root() + "/Ovri";
        const QString program = appFolder + '/' + SelfUpdateInstaller::executableName;
        writeFile(appFolder + '/' + SelfUpdateInstaller::infoFileName, infoFile(UpdateChecker::currentVersion));
        // The program finds its folder through the path it was started by: a hard link or a copy, not a
        // symbolic link.
        if (::link(OVRI_PROGRAM, QFile::encodeName(program).constData()) != 0)
            QVERIFY(QFile::copy(OVRI_PROGRAM, program));
        const QString previous = SelfUpdateInstaller::backupFolder(appFolder);
        writeFile(previous + '/' + SelfUpdateInstaller::infoFileName, infoFile("2026.1.7"));
        writeFile(previous + '/' + SelfUpdateInstaller::executableName, "the previous version's program", executable);
        const QMap<QString, QString> kept = snapshot(previous);

        // The local API server the user turned on is started by the last step of the launch: once it
        // listens, the launch is over. No update check leaves the machine.
        const quint16 port = freeLoopbackPort();
        {
            auto defaults = env.openDefaults();
            defaults->setValue(LocalAPIServerStore::enabledKey, true);
            defaults->setValue(LocalAPIServerStore::portKey, port);
            defaults->setValue(LocalAPIServerStore::requireKeyKey, false);
            defaults->setValue(UpdateChecker::autoCheckKey, false);
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", makePrivateFolder(env.root() + "/home"));
        environment.insert("XDG_RUNTIME_DIR", makePrivateFolder(env.root() + "/run"));
        QProcess ovri;
        ovri.setProcessEnvironment(environment);
        ovri.start(program);
        QVERIFY(ovri.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(ovri.state() != QProcess::Running || acceptsConnectionsOn(port), 120'000);
        QVERIFY2(ovri.state() == QProcess::Running, ovri.readAllStandardError().constData());

        // Ended as at logout; the application ends the way closing it does.
        ovri.terminate();
        QVERIFY(ovri.waitForFinished(60'000));
        QCOMPARE(ovri.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ovri.exitCode(), 0);
        QVERIFY2(QFileInfo(previous).isDir(), qPrintable(previous + " is gone"));
        QCOMPARE(snapshot(previous), kept);
    }
};
OVRI_TEST(LaunchAfterUpdateTest);

#include "tst_launchafterupdate.moc"
