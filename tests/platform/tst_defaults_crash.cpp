#include "CrashTestValues.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

// A process killed while it writes a large value leaves the old value or the new one, never a mixture.
class DefaultsCrashTest : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLeavesAWholeValue()
    {
        TestEnvironment env;
        const QString folder = env.defaultsFolder();
        const QByteArray first = crashTestValue(0), second = crashTestValue(1);

        for (int attempt = 0; attempt < 12; ++attempt) {
            QProcess child;
            child.start(QStringLiteral(DEFAULTS_WRITER_CHILD), {folder});
            QVERIFY(child.waitForReadyRead(20000));
            QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
            QTest::qSleep(QRandomGenerator::global()->bounded(5, 300));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            UserDefaults defaults(folder);
            const QByteArray found = defaults.data(QStringLiteral("big"));
            QVERIFY2(found == first || found == second,
                     qPrintable(QStringLiteral("attempt %1: a value of %2 bytes that is neither").arg(attempt).arg(found.size())));
            QVERIFY(defaults.value(QStringLiteral("big")).isString());
        }
        // Opening the domain cleared what the killed writes left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"big.json"});
    }

    // A process killed while it appends to a long list leaves the list with or without the elements of that
    // append, never a part of them; opening the domain completes what the journal holds.
    void killedAppenderLeavesAWholeList()
    {
        TestEnvironment env;
        const QString folder = env.defaultsFolder();
        int longest = appendTestStart;
        for (int attempt = 0; attempt < 12; ++attempt) {
            QProcess child;
            child.start(QStringLiteral(DEFAULTS_WRITER_CHILD), {folder, "append"});
            QVERIFY(child.waitForReadyRead(20000));
            QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
            QTest::qSleep(QRandomGenerator::global()->bounded(5, 300));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));

            UserDefaults defaults(folder);
            const QJsonDocument list = QJsonDocument::fromJson(defaults.data(QStringLiteral("list")));
            QVERIFY2(list.isArray(), qPrintable(QStringLiteral("attempt %1: no list").arg(attempt)));
            const QJsonArray numbers = list.array();
            QVERIFY(numbers.size() >= appendTestStart && numbers.size() % 2 == 0);
            for (qsizetype i = 0; i < numbers.size(); ++i)
                QCOMPARE(numbers[i].toInteger(), i);
            longest = std::max(longest, int(numbers.size()));
        }
        QVERIFY(longest > appendTestStart); // some appends reached the disk
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"list.json"});
    }
};
OVRI_TEST(DefaultsCrashTest);

#include "tst_defaults_crash.moc"
