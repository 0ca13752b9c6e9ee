#include "ChatStoreFixture.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A chat of a few kilobytes: more than the file size limit below, less than any write buffer.
Conversation chatOfSomeKilobytes()
{
    return storedChat(QString(3000, QLatin1Char('w')), "2024-01-01T00:00:00Z");
}

constexpr int smallLimit = 1024;

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString noticeOf(const ChatViewModel &vm)
{
    return vm.storedDataNotice().value_or(QString());
}

const QString cannotSave = QStringLiteral("Your chats cannot be saved right now: ");

} // namespace

// A write that does not fit (a full disk, a file size limit) is reported, and never leaves a cut file
// behind that would count as written.
class SaveFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void filesForTheUserAreWholeOrReported()
    {
        ChatStoreFixture f;
        f.vm().setConversations({chatOfSomeKilobytes()});
        QTemporaryDir folder;
        const QString exportPath = folder.filePath("chats.json");
        const QString picked = writeTestFile(folder.filePath("notes.txt"), QByteArray(5000, 'n'));

        FileSizeLimit limit(smallLimit);
        const auto exportError = TaskRunner::run(f.vm().exportAllConversations(exportPath));
        QVERIFY2(exportError && exportError->contains("File too large"), qPrintable(exportError.value_or("saved")));
        TaskRunner::run(f.vm().importAttachment(picked));
        QCOMPARE(f.vm().composerNotice(), "Could not add attachment: File too large");
        limit.lift();

        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"notes.txt"});
        QVERIFY(QDir(f.vm().attachmentStore().directory()).isEmpty());
        QVERIFY(f.vm().pendingAttachments().isEmpty());
    }

    // An unreadable list whose copy cannot be made (no space for it) is left alone: a cut copy never
    // counts as kept, and the small list of a new chat does not replace the only one.
    void anUnreadableListStaysWhenItsCopyCannotBeMade()
    {
        ChatStoreFixture f;
        const QByteArray unreadable = "[{\"id\": \"" + QByteArray(3000, 'u') + "\"}"; // no array: kept aside whole
        const QString listFile = f.defaults().folder() + "/tavo_conversations.json";
        {
            QFile file(listFile);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(unreadable) == unreadable.size());
        }
        {
            FileSizeLimit limit(smallLimit);
            f.restart();
            QVERIFY2(noticeOf(f.vm()).startsWith("Your saved chats could not be read, and no copy of them could be made"),
                     qPrintable(noticeOf(f.vm())));
            send(f.vm(), "new chat");
            f.vm().waitForPendingWrites();
            f.defaults().flush();
        }
        QCOMPARE(fileContents(listFile), unreadable);
        QVERIFY(QDir(f.dataFolder() + "/Recovered").isEmpty());
        f.restart(); // with space, the copy is made
        QVERIFY(noticeOf(f.vm()).startsWith("Your saved chats could not be read. They were kept unchanged in "));
    }

    // A chat saved while nothing can be written stays in memory, is told, and reaches the disk once space
    // returns, without the user doing anything.
    void aChatSavedOnAFullDiskIsSavedWhenSpaceReturns()
    {
        ChatStoreFixture f;
        send(f.vm(), "saved before");
        f.vm().waitForPendingWrites();
        QVERIFY(f.defaults().flush());
        const QString listFile = f.defaults().folder() + "/tavo_conversations/index.json";
        const QByteArray before = fileContents(listFile);

        FileSizeLimit limit(smallLimit);
        f.vm().startNewChat();
        send(f.vm(), QString(3000, 'x'));
        QTRY_VERIFY2(noticeOf(f.vm()).startsWith(cannotSave + "File too large."), qPrintable(noticeOf(f.vm())));
        QCOMPARE(fileContents(listFile), before); // the stored list stays whole
        limit.lift();
        QTRY_COMPARE_WITH_TIMEOUT(f.vm().storedDataNotice(), std::nullopt, 20000); // tried again on its own

        f.restart();
        QCOMPARE(f.vm().conversations().size(), 2);
    }

    // An import whose chats cannot all be written adds none of them, says so, and leaves nothing of them for
    // the next start.
    void anImportThatCannotBeWrittenAddsNothing()
    {
        ChatStoreFixture f;
        send(f.vm(), "saved before");
        const QList<Conversation> before = f.vm().conversations();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<Conversation> chats;
        for (const qsizetype length : {10, 3000, 10})
            chats << Conversation{QUuid::createUuid(), "imported", {userMessage(QString(length, 'i'))}, now, now};
        QTemporaryDir folder;
        QFile file(folder.filePath("chats.json"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ChatsFile::encode(chats)) > 0);
        file.close();

        FileSizeLimit limit(smallLimit);
        const ChatsFile::ImportResult result = TaskRunner::run(f.vm().importConversations(file.fileName()));
        QCOMPARE(result.added, 0);
        QCOMPARE(result.error, "These chats couldn't be saved: File too large. Nothing was imported.");
        QCOMPARE(f.vm().conversations(), before);
        limit.lift();
        f.restart();
        QCOMPARE(idsOf(f.vm().conversations()), idsOf(before));
    }

    // Quitting tries once more what failed: a chat is not lost when space returned before the quit.
    void theQuitTriesAgain()
    {
        ChatStoreFixture f;
        {
            FileSizeLimit limit(smallLimit);
            send(f.vm(), QString(3000, 'y'));
            f.vm().waitForPendingWrites();
            QTRY_VERIFY(noticeOf(f.vm()).startsWith(cannotSave));
        }
        f.vm().waitForPendingWrites(); // what the quit does
        QVERIFY(f.defaults().flush());
        f.restart();
        QCOMPARE(f.vm().conversations().size(), 1);
    }

    // Dismissed, the notice stays away while the same trouble lasts, and comes back for the next one.
    void theNoticeIsDismissedUntilASaveSucceeds()
    {
        ChatStoreFixture f;
        auto limit = std::make_unique<FileSizeLimit>(smallLimit);
        send(f.vm(), QString(3000, 'z'));
        QTRY_VERIFY(noticeOf(f.vm()).startsWith(cannotSave));
        f.vm().dismissStoredDataNotice();
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
        send(f.vm(), "still full");
        f.vm().waitForPendingWrites();
        QCoreApplication::processEvents();
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);

        limit.reset();
        f.vm().waitForPendingWrites();
        QVERIFY(f.defaults().flush());
        limit = std::make_unique<FileSizeLimit>(smallLimit);
        send(f.vm(), "full again");
        QTRY_VERIFY(noticeOf(f.vm()).startsWith(cannotSave));
    }

    // The same on a disk that is really full or read-only, where a private mount namespace can be made.
    void chatsOnARealDisk_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::newRow("full, then space returns") << "full";
        QTest::newRow("read-only from the start") << "read-only";
        QTest::newRow("an import larger than the room left") << "import";
    }

    void chatsOnARealDisk()
    {
        QFETCH(QString, disk);
        if (const auto whyNot = SmallDisk::unavailableReason())
            QSKIP(qPrintable("The file size limit tests above stand for this: " + *whyNot));
        TestEnvironment env;
        QTemporaryDir mountPoint;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + env.root() + "/no-bus"); // no keyring
        child.setProcessEnvironment(environment);
        SmallDisk::start(child, mountPoint.path(), 512, CHAT_SMALL_DISK_CHILD, {mountPoint.path(), disk});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAllStandardOutput();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 (output + child.readAllStandardError()).constData());
        QVERIFY2(output.endsWith("ok\n"), output.constData());
    }
};
OVRI_TEST(SaveFailuresTest);

#include "tst_savefailures.moc"
