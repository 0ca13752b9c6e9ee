#include "app/ChatViewModel.h"
#include "app/ChatsFile.h"
#include "support/RealisticChats.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

namespace {

// What a child said about its chats: for each chat, how many messages it had at least.
using MessageCounts = QMap<QString, int>;

void note(MessageCounts &counts, const QString &chat, int messages)
{
    counts[chat] = std::max(counts.value(chat), messages);
}

// Reads the child's complete lines into `saved` and `durable`; the number of "saved" lines read.
int readLines(QProcess &child, MessageCounts &saved, MessageCounts &durable)
{
    int savedLines = 0;
    while (child.canReadLine()) {
        const QStringList words = QString::fromUtf8(child.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 3)
            continue;
        if (words.at(0) == QLatin1String("saved")) {
            note(saved, words.at(1), words.at(2).toInt());
            ++savedLines;
        } else if (words.at(0) == QLatin1String("durable")) {
            note(durable, words.at(1), words.at(2).trimmed().toInt());
        }
    }
    return savedLines;
}

// Every chat in `expected` is there, with at least as many of its messages, in order.
QString missingFrom(const QList<Conversation> &stored, const MessageCounts &expected)
{
    QMap<QString, const Conversation *> byName;
    for (const Conversation &conversation : stored) {
        if (!conversation.messages.isEmpty())
            byName.insert(conversation.messages.first().content.text(), &conversation);
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const Conversation *found = byName.value(it.key());
        if (!found)
            return it.key() + QStringLiteral(" is missing");
        if (found->messages.size() < it.value())
            return QStringLiteral("%1 has %2 of its %3 messages").arg(it.key()).arg(found->messages.size()).arg(it.value());
        for (int k = 1; k < it.value(); ++k) {
            if (!found->messages.at(k).content.text().startsWith(QStringLiteral("%1 m%2 ").arg(it.key()).arg(k)))
                return QStringLiteral("%1 has another message %2").arg(it.key()).arg(k);
        }
    }
    return {};
}

} // namespace

// The chat view model in a process of its own is ended at random moments, by SIGKILL or SIGTERM, many
// times over the same store: every chat it reported as on disk is there at the next start, and after
// SIGTERM (which quits the ordinary way) every chat it saved at all.
class KilledWhileSavingTest : public QObject {
    Q_OBJECT
private slots:
    void chatsReportedSavedSurviveTheKill()
    {
        TestEnvironment env;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(); // the test's own folders
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + env.root() + "/no-bus"); // no keyring
        MessageCounts mustSurvive;

        for (int round = 0; round < 12; ++round) {
            const bool terminate = round % 3 == 2;
            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(CHAT_KILL_CHILD, {QString::number(round)});
            QVERIFY(child.waitForStarted(30000));

            MessageCounts saved;
            const int killAfter = QRandomGenerator::global()->bounded(1, 40); // saves seen before the kill
            for (int seen = 0; seen < killAfter;) {
                QVERIFY2(child.canReadLine() || child.waitForReadyRead(30000), child.readAllStandardError().constData());
                seen += readLines(child, saved, mustSurvive);
            }
            ::kill(pid_t(child.processId()), terminate ? SIGTERM : SIGKILL);
            QVERIFY(child.waitForFinished(30000));
            readLines(child, saved, mustSurvive);
            if (terminate) {
                QCOMPARE(child.exitStatus(), QProcess::NormalExit);
                QCOMPARE(child.exitCode(), 0);
                for (auto it = saved.cbegin(); it != saved.cend(); ++it)
                    note(mustSurvive, it.key(), it.value());
            }

            const auto defaults = env.openDefaults();
            ChatViewModel restarted(*defaults, env.dataHome() + "/Ovri");
            restarted.waitForConversationsLoaded();
            const QString missing = missingFrom(restarted.conversations(), mustSurvive);
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("after round %1 (%2): %3")
                                                       .arg(round)
                                                       .arg(terminate ? "SIGTERM" : "SIGKILL", missing)));
        }
        QVERIFY(!mustSurvive.isEmpty());
    }

    // An import killed at any moment, before, while and after it says how many chats it added, leaves all
    // of the file's chats or none, and all of them once it said so.
    void anImportKilledLandsWholeOrNotAtAll()
    {
        const QList<Conversation> chats = RealisticChats::make(600, 3000);
        const QByteArray file = ChatsFile::encode(chats);
        int whole = 0;
        for (int round = 0; round < 8; ++round) {
            TestEnvironment env;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(); // the round's own folders
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + env.root() + "/no-bus");
            const QString path = env.root() + "/chats.json";
            QFile written(path);
            QVERIFY(written.open(QIODevice::WriteOnly) && written.write(file) == file.size());
            written.close();

            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(CHAT_IMPORT_CHILD, {path});
            QVERIFY(child.waitForStarted(30000));
            // Even rounds are killed at a random moment of the import; odd ones soon after its answer.
            QElapsedTimer clock;
            clock.start();
            const qint64 killAt = QRandomGenerator::global()->bounded(50, 1500);
            QByteArray said;
            while (child.state() == QProcess::Running && (round % 2 == 1 ? !said.contains('\n') : clock.elapsed() < killAt)) {
                child.waitForReadyRead(10);
                said += child.readAllStandardOutput();
            }
            if (round % 2 == 1)
                QTest::qSleep(QRandomGenerator::global()->bounded(0, 1000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(30000));
            said += child.readAllStandardOutput();

            const auto defaults = env.openDefaults();
            ChatViewModel restarted(*defaults, env.dataHome() + "/Ovri");
            restarted.waitForConversationsLoaded();
            const qsizetype stored = restarted.conversations().size();
            QVERIFY2(stored == 0 || stored == chats.size(),
                     qPrintable(QStringLiteral("round %1: %2 of %3 chats after the kill").arg(round).arg(stored).arg(chats.size())));
            if (said.startsWith("imported")) {
                QCOMPARE(said.trimmed(), "imported " + QByteArray::number(chats.size()));
                QCOMPARE(stored, chats.size());
            }
            whole += stored == chats.size() ? 1 : 0;
        }
        QVERIFY(whole > 0); // the answers came
    }
};
OVRI_TEST(KilledWhileSavingTest);

#include "tst_killedwhilesaving.moc"
