#include "ChatStoreFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString writeFile(const QString &path, const QByteArray &bytes)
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
        const QString picked = writeFile(folder.filePath("notes.txt"), QByteArray(5000, 'n'));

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
};
OVRI_TEST(SaveFailuresTest);

#include "tst_savefailures.moc"
