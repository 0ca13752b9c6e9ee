#include "support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A streamed reply costs no call to the file system per piece. Read along a send's road with TZ unset, as a
// desktop session has it, a reply of 10,000 events makes fewer than 100 such calls in all; a time-zone
// look-up per piece alone would make 10,000.
class StreamSystemCallsTest : public QObject {
    Q_OBJECT

private slots:
    void aLongReplyMakesFewFileSystemCalls_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("OpenAI-style") << "openai";
        QTest::newRow("Anthropic") << "anthropic";
        QTest::newRow("Gemini") << "gemini";
    }

    void aLongReplyMakesFewFileSystemCalls()
    {
        QFETCH(QString, format);
        const QString strace = QStandardPaths::findExecutable("strace");
        if (strace.isEmpty())
            QSKIP("strace is missing: run scripts/setup");
        QTemporaryDir scratch;
        const QString trace = scratch.filePath("trace");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("TZ");
        child.setProcessEnvironment(environment);
        child.start(strace, {"-f", "-qq", "-e", "trace=%file", "-o", trace, STREAM_SYSCALLS_CHILD, format});
        QVERIFY(child.waitForFinished(300000));
        const QByteArray errors = child.readAllStandardError();
        if (errors.contains("Operation not permitted"))
            QSKIP("this system does not let a process trace its child");
        QVERIFY2(child.exitCode() == 0, errors.constData());

        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QList<QByteArray> calls;
        bool streaming = false;
        for (const QByteArray &line : lines) {
            if (line.contains("/ovri-stream-begins"))
                streaming = true;
            else if (line.contains("/ovri-stream-ends"))
                break;
            else if (streaming && !line.isEmpty() && !line.contains("resumed>"))
                calls << line;
        }
        QVERIFY2(calls.size() < 100,
                 qPrintable(QString("%1 calls, the first: %2")
                                .arg(calls.size())
                                .arg(QString::fromUtf8(calls.mid(0, 10).join('\n')))));
    }
};

OVRI_TEST(StreamSystemCallsTest);

#include "tst_streamsyscalls.moc"
