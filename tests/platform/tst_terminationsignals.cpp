#include "TerminationTestValues.h"

#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {
// Gone, or ended and waiting only for its parent to collect it.
bool processHasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && line.at(state) == 'Z';
}
} // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private slots:
    // Logout, shutdown, Ctrl+C and a closed terminal end the application the ordinary way: a setting saved
    // just before is on the disk afterwards, and the runs it started are ended with their helpers.
    void endTheApplicationTheOrdinaryWay_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void endTheApplicationTheOrdinaryWay()
    {
        QFETCH(int, signalNumber);
        TestEnvironment env;
        QProcess child;
        child.start(TERMINATION_CHILD);
        QVERIFY(child.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("ready\n"), 30000);
        const QList<QByteArray> runLine = output.split('\n').first().split(' ');
        QCOMPARE(runLine.size(), 3);

        ::kill(pid_t(child.processId()), signalNumber);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        QCOMPARE(env.openDefaults()->value(TerminationTest::savedKey).toString().size(), TerminationTest::savedLength);
        for (const QByteArray &pid : runLine.mid(1))
            QTRY_VERIFY_WITH_TIMEOUT(processHasEnded(pid.toLongLong()), 20000);
    }
};
OVRI_TEST(TerminationSignalsTest);

#include "tst_terminationsignals.moc"
