#include "support/TestMain.h"

#include <QProcess>
#include <QTest>

// Tests that drive real peers skip where one is missing, except under CI, where a broken install step must
// show as failures rather than hide every protocol test.
class PeerRequirementTest : public QObject {
    Q_OBJECT
private slots:
    void aMissingPeerFailsOnlyUnderCI_data()
    {
        QTest::addColumn<QString>("ci");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("verdict");
        QTest::newRow("a developer's machine") << QString() << 0 << QByteArray("SKIP   : MissingPeer::needsAPeerThatIsNotInstalled()");
        QTest::newRow("CI=true") << "true" << 1 << QByteArray("FAIL!  : MissingPeer::needsAPeerThatIsNotInstalled()");
    }

    void aMissingPeerFailsOnlyUnderCI()
    {
        QFETCH(QString, ci);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, verdict);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("CI");
        if (!ci.isEmpty())
            environment.insert("CI", ci);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(MISSING_PEER_CHILD, {});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(output.contains(verdict), output.constData());
        QCOMPARE(child.exitCode(), exitCode);
    }
};
OVRI_TEST(PeerRequirementTest);

#include "tst_peerrequirement.moc"
