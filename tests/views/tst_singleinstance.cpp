#include "platform/AppPaths.h"
#include "platform/SingleInstance.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <memory>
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

bool waitUntilListening()
{
    return QTest::qWaitFor([] { return QFileInfo::exists(SingleInstance::socketPath(programKey())); }, 20000);
}

void stop(QProcess &program)
{
    program.kill();
    program.waitForFinished();
}
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondLaunchRaisesTheFirstAndExits()
    {
        TestEnvironment env;
        SingleInstance running(programKey());
        QVERIFY(running.claim());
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
        QVERIFY(waitUntilListening());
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
        QVERIFY(waitUntilListening());
        stop(*crashed); // killed: its socket file stays behind
        QVERIFY(QFileInfo::exists(SingleInstance::socketPath(programKey())));

        auto next = startProgram();
        QVERIFY(!next->waitForFinished(3000));
        SingleInstance probe(programKey());
        QVERIFY(!probe.claim()); // the new one answers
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
};
OVRI_TEST(SingleInstanceTest);

#include "tst_singleinstance.moc"
