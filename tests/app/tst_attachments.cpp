/*
 * Checks how files and clipboard images become attachments of the composer. Most tests write
 * source files into a temporary folder and hand their paths to the view model, usually through
 * add(), which blocks until the copy is made. They then compare the pending attachments with the
 * copies that the attachment store finds and loads. The last two tests go the other way: they
 * start from a finished attachment record whose stored name is not one the store would make, and
 * expect that nothing is read through it.
 */
#include "ChatStoreFixture.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Missing parent folders are made first. A failed open or a short write ends the whole run through
// qFatal, since a test on a half-written source would fail for a misleading reason. Returning the
// path lets a call stand directly inside add().
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The image is 4 by 3, and several tests compare a loaded size with exactly these numbers. The
// sides differ, so swapped width and height would show too.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds the file as the composer does and waits until its copy is made.
void add(ChatViewModel &vm, const QString &path)
{
    TaskRunner::run(vm.importAttachment(path));
}

// QDir lists nothing for a folder that does not exist, so an empty result means that no copy was
// stored, whether or not the folder was made.
QStringList storedFiles(const ChatViewModel &vm)
{
    return QDir(vm.attachmentStore().directory()).entryList(QDir::Files);
}
} // namespace

class AttachmentsTest : public QObject {
    Q_OBJECT
private slots:
    void filesAreCopiedUnderUuidNames()
    {
        ChatStoreFixture f;
        QTemporaryDir source;
        const QString original = writeFile(source.filePath("Résumé final.txt"), "hello");
        add(f.vm(), original);
        // The same source is added twice, so the ids and stored names cannot come from the path or
        // the content alone; otherwise the second copy would collide with the first.
        add(f.vm(), original);
        const QList<MessageAttachment> added = f.vm().pendingAttachments();
        QCOMPARE(added.size(), 2);
        QVERIFY(added[0].id != added[1].id);
        QVERIFY(added[0].storedFileName != added[1].storedFileName);
        for (const MessageAttachment &attachment : added) {
            QCOMPARE(attachment.fileName, QStringLiteral("Résumé final.txt"));
            QCOMPARE(attachment.kind, AttachmentKind::file);
            QVERIFY(attachment.storedFileName.endsWith(QStringLiteral("-Résumé final.txt")));
            // A UUID without braces takes 36 characters, 32 hexadecimal digits and 4 hyphens; the
            // hyphen before the file name is the 37th. fromString() gives a null UUID if those 36
            // are malformed.
            const QString uuid = attachment.storedFileName.left(36);
            QCOMPARE(uuid, uuid.toUpper());
            QVERIFY(!QUuid::fromString(uuid).isNull());
            QFile copy(*f.vm().attachmentStore().storedFilePath(attachment));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), QByteArray("hello"));
        }
        QCOMPARE(f.vm().pendingAttachmentList()->rowCount(), 2);
    }

    void aBackslashInTheNameStillFindsTheCopy()
    {
        ChatStoreFixture f;
        QTemporaryDir source;
        // Where a backslash is an ordinary file name character, this makes one file, not a folder
        // with a file in it. The shown name keeps the backslash, the stored one has an underscore
        // instead, and loading must go by the stored name.
        add(f.vm(), writeFile(source.filePath("before\\after.png"), pngBytes()));
        const MessageAttachment added = f.vm().pendingAttachments().value(0);
        QCOMPARE(added.fileName, QStringLiteral("before\\after.png"));
        QVERIFY(added.storedFileName.endsWith(QStringLiteral("-before_after.png")));
        QCOMPARE(f.vm().attachmentStore().loadImage(added).size(), QSize(4, 3));
    }

    void filesAreCopiedOffTheMainThreadInTheOrderPicked()
    {
        ChatStoreFixture f;
        QTemporaryDir source;
        // 64 MiB against a single byte: if the copies ran side by side, the small one would end
        // first and the order checked below would be reversed.
        const QString large = writeFile(source.filePath("large.bin"), QByteArray(64 * 1024 * 1024, 'x'));
        const QString small = writeFile(source.filePath("small.txt"), "s");
        f.vm().addAttachment(large);
        f.vm().addAttachment(small);
        QVERIFY(f.vm().pendingAttachments().isEmpty()); // the calls returned before the copies were made
        QTRY_COMPARE(f.vm().pendingAttachments().size(), 2);
        QCOMPARE(f.vm().pendingAttachments().at(0).fileName, QStringLiteral("large.bin"));
        QCOMPARE(f.vm().pendingAttachments().at(1).fileName, QStringLiteral("small.txt"));

        // A copy that ends after the user went to a new chat does not land in that chat's composer.
        f.vm().addAttachment(small);
        f.vm().startNewChat();
        add(f.vm(), small); // copies run one at a time: the earlier one has ended by now
        QCOMPARE(f.vm().pendingAttachments().size(), 1);
    }

    void kindFollowsTheContent()
    {
        ChatStoreFixture f;
        QTemporaryDir source;
        add(f.vm(), writeFile(source.filePath("picture.txt"), pngBytes()));
        // Names and content are crossed: PNG bytes called .txt must become an image, and text
        // called .png a plain file. Going by the extension would get both wrong.
        add(f.vm(), writeFile(source.filePath("notes.png"), "just some text\n"));
        const QList<MessageAttachment> added = f.vm().pendingAttachments();
        QCOMPARE(added[0].kind, AttachmentKind::image);
        QCOMPARE(added[1].kind, AttachmentKind::file);
        QCOMPARE(f.vm().attachmentStore().loadImage(added[0]).size(), QSize(4, 3));
        // A file attachment never loads as an image, even when its copy is one.
        MessageAttachment asFile = added[0];
        asFile.kind = AttachmentKind::file;
        QVERIFY(f.vm().attachmentStore().loadImage(asFile).isNull());
    }

    void failuresBecomeComposerNotices()
    {
        ChatStoreFixture f;
        QTemporaryDir source;
        add(f.vm(), source.filePath("missing.pdf"));
        QVERIFY(f.vm().pendingAttachments().isEmpty());
        const QString notice = f.vm().composerNotice().value_or(QString());
        // The prefix is 26 characters long, so a longer notice proves that a reason follows it.
        QVERIFY2(notice.startsWith("Could not add attachment: ") && notice.size() > 26, qPrintable(notice));

        // A successful add clears the notice of the failure before it. The missing file is then
        // added again, so that the removal below has a notice to keep.
        add(f.vm(), writeFile(source.filePath("a.txt"), "a"));
        QCOMPARE(f.vm().composerNotice(), std::nullopt);
        add(f.vm(), source.filePath("missing.pdf"));
        // Removing a chip keeps the notice and the stored copy.
        const MessageAttachment chip = f.vm().pendingAttachments().first();
        f.vm().removePendingAttachment(chip.id);
        f.vm().removePendingAttachment(QUuid::createUuid());
        QVERIFY(f.vm().pendingAttachments().isEmpty());
        QVERIFY(f.vm().composerNotice().has_value());
        QVERIFY(QFile::exists(*f.vm().attachmentStore().storedFilePath(chip)));
    }

    void pastingFromTheClipboard()
    {
        ChatStoreFixture f;
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Text is on the clipboard, so this covers more than an empty one. Neither an attachment
        // nor a stored file may be left behind.
        clipboard->setText("only text");
        TaskRunner::run(f.vm().importPastedImage());
        QCOMPARE(f.vm().composerNotice(), std::optional<QString>("No image found on the clipboard."));
        QVERIFY(f.vm().pendingAttachments().isEmpty());
        QVERIFY(storedFiles(f.vm()).isEmpty());

        QImage image(8, 5, QImage::Format_RGB32);
        image.fill(Qt::blue);
        clipboard->setImage(image);
        TaskRunner::run(f.vm().importPastedImage());
        QCOMPARE(f.vm().composerNotice(), std::nullopt);
        const MessageAttachment pasted = f.vm().pendingAttachments().value(0);
        QCOMPARE(pasted.fileName, QStringLiteral("Pasted image.png"));
        QCOMPARE(pasted.kind, AttachmentKind::image);
        QVERIFY(pasted.storedFileName.endsWith("-pasted-image.png"));
        QFile stored(*f.vm().attachmentStore().storedFilePath(pasted));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // A PNG file begins with the byte 0x89 and the letters PNG, so this shows the encoding of
        // the copy itself and not just its name. The hex escape ends before the P, which is no
        // hexadecimal digit.
        QVERIFY(stored.readAll().startsWith("\x89PNG"));
        QCOMPARE(f.vm().attachmentStore().loadImage(pasted).size(), QSize(8, 5));
        clipboard->clear();
    }

    void storedNamesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("storedFileName");
        QTest::newRow("parent") << "../secret.png";
        QTest::newRow("two levels") << "../../secret.png";
        QTest::newRow("absolute") << "/tmp/secret.png";
        QTest::newRow("backslash") << "..\\secret.png";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("empty") << "";
        // A plain literal would end at its NUL when turned into a QString, leaving just "a".
        // Joining a QChar keeps the NUL inside the name, seven characters in all.
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + "b.png";
    }

    void storedNamesStayInsideTheFolder()
    {
        QFETCH(QString, storedFileName);
        ChatStoreFixture f;
        // A real image right outside the Attachments folder, named as the hostile record asks.
        writeFile(f.dataFolder() + "/secret.png", pngBytes());
        // The record claims to be an image, and for the parent row a real image lies at the
        // target, so there an empty result has to come from the check of the name.
        const MessageAttachment hostile{QUuid::createUuid(), "x.png", AttachmentKind::image, storedFileName};
        QCOMPARE(f.vm().attachmentStore().storedFilePath(hostile), std::nullopt);
        QVERIFY(f.vm().attachmentStore().loadImage(hostile).isNull());
    }

    void importedChatCannotReadOutsideAttachments()
    {
        ChatStoreFixture f;
        writeFile(f.dataFolder() + "/secret.png", pngBytes());
        // Ids, dates and fields are complete, so the import accepts the chat. The refusal
        // therefore has to come when the image is loaded.
        const QByteArray file = R"([{"id":"0E5C5E5A-1111-4222-8333-944455556666","title":"t","createdAt":"2024-01-01T00:00:00Z",
            "updatedAt":"2024-01-01T00:00:00Z","hasUnread":false,"messages":[{"id":"5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11",
            "content":"see","isUser":true,"timestamp":"2024-01-01T00:00:00Z","isError":false,"generatedTokenCount":0,
            "attachments":[{"id":"5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E12","fileName":"s.png","kind":"image","storedFileName":"../secret.png"}]}]}])";
        QCOMPARE(f.import(file).added, 1);
        const MessageAttachment attachment = f.vm().conversations().first().messages.first().attachments.first();
        QCOMPARE(attachment.storedFileName, QStringLiteral("../secret.png")); // kept as imported, never followed
        QVERIFY(f.vm().attachmentStore().loadImage(attachment).isNull());
    }
};
OVRI_TEST(AttachmentsTest);

#include "tst_attachments.moc"
