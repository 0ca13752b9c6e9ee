/*
 * Checks how provider logos are saved, replaced, read back and deleted in a folder of PNG files.
 * Saving is a task that gives the new file's name, gives nothing when the source is not a picture,
 * and throws when the file cannot be written; the name is then the key for reading and deleting.
 * The stores live in subfolders of one temporary folder, and the source pictures lie beside those
 * subfolders, so a listing of a store's folder shows nothing but its logos.
 */
#include "core/UserFacingError.h"
#include "providers/ProviderLogoStore.h"
#include "support/FileSizeLimit.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class ProviderLogoStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    // QImage::save takes the format from the file's suffix, so the name decides whether a test
    // starts from a JPEG or a PNG.
    QString picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        const QString path = m_folder.filePath(name);
        image.save(path);
        return path;
    }

private slots:
    // The longer side is brought down to 256 and the other follows: 300 x 900 gives 300 * 256 /
    // 900 = 85.3, stored as 85. A picture that already fits is not enlarged.
    void savedLogosArePngsOfAtMost256Pixels_data()
    {
        QTest::addColumn<QSize>("picked");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("wide") << QSize(1024, 512) << QSize(256, 128);
        QTest::newRow("tall") << QSize(300, 900) << QSize(85, 256);
        QTest::newRow("small stays") << QSize(100, 80) << QSize(100, 80);
    }
    void savedLogosArePngsOfAtMost256Pixels()
    {
        QFETCH(QSize, picked);
        QFETCH(QSize, stored);
        ProviderLogoStore store(m_folder.filePath("ProviderLogos"));
        const QUuid connection = QUuid::createUuid();
        const auto name = TaskRunner::run(store.saveLogo(picture("picked.jpg", picked), std::nullopt, connection));
        QVERIFY(name);
        QVERIFY(name->startsWith(connection.toString(QUuid::WithoutBraces).toUpper() + '-'));
        QVERIFY(name->endsWith(".png"));
        // Two UUIDs of 36 characters, the dash between them and the four characters of ".png". The
        // first is the connection's, in upper case.
        QCOMPARE(name->size(), 36 + 1 + 36 + 4);
        QImageReader reader(QDir(store.directory()).filePath(*name));
        // The source was a JPEG, so this shows a real conversion and not a copy under a new
        // suffix.
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), stored);
    }

    void largePictureIsScaledWhileTheEventLoopRuns()
    {
        ProviderLogoStore store(m_folder.filePath("large"));
        const QString photo = picture("photo.jpg", QSize(6000, 4000));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        // An interval of 0 fires on each pass of the event loop, so the count stays at 0 if the
        // work blocks this thread.
        ticker.start(0);
        const auto name = TaskRunner::run(store.saveLogo(photo, std::nullopt, QUuid::createUuid()));
        ticker.stop();
        QVERIFY(name);
        // 4000 * 256 / 6000 is 170.7, rounded to 171.
        QCOMPARE(store.image(*name).size(), QSize(256, 171));
        QVERIFY2(ticks > 0, "the window would have frozen while the picture was read and scaled");
    }

    void replacingDeletesTheOldFileOnlyAfterASuccessfulSave()
    {
        ProviderLogoStore store(m_folder.filePath("replace"));
        const QUuid connection = QUuid::createUuid();
        const QString source = picture("logo.png", QSize(40, 40));
        const auto first = TaskRunner::run(store.saveLogo(source, std::nullopt, connection));
        QVERIFY(first);

        QFile notAnImage(m_folder.filePath("notes.txt"));
        QVERIFY(notAnImage.open(QIODevice::WriteOnly));
        notAnImage.write("plain text");
        notAnImage.close();
        // The old name is passed in, yet a source that cannot be read as a picture must leave that
        // file alone.
        QVERIFY(!TaskRunner::run(store.saveLogo(notAnImage.fileName(), first, connection)));
        QCOMPARE(QDir(store.directory()).entryList(QDir::Files), QStringList{*first});

        const auto second = TaskRunner::run(store.saveLogo(source, first, connection));
        // Same source and same connection, but a new name, so the old file can stay until the new
        // one is complete.
        QVERIFY(second && *second != *first);
        QCOMPARE(QDir(store.directory()).entryList(QDir::Files), QStringList{*second});
    }

    // Both the first logo and the noisy source are written before the limit applies. The noise has
    // 200 x 200 random pixels, about 120,000 bytes that hardly shrink, so its PNG is far over 200
    // bytes. The inner block lifts the limit again before the folder is checked, and the listing
    // would also reveal a half-written file.
    void aLogoThatCannotBeWrittenIsAnErrorAndKeepsTheOldOne()
    {
        ProviderLogoStore store(m_folder.filePath("unwritable"));
        const QUuid connection = QUuid::createUuid();
        QImage noise(200, 200, QImage::Format_RGB32); // compresses badly: a PNG of many kilobytes
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, QRandomGenerator::global()->generate());
        }
        const QString source = m_folder.filePath("noisy.png");
        QVERIFY(noise.save(source));
        const auto first = TaskRunner::run(store.saveLogo(picture("small.png", QSize(4, 4)), std::nullopt, connection));
        QVERIFY(first);
        {
            FileSizeLimit limit(200); // the small logo fits, the new one does not
            try {
                TaskRunner::run(store.saveLogo(source, first, connection));
                QFAIL("a logo that could not be written was reported as saved");
            } catch (const UserFacingError &error) {
                QCOMPARE(error.text(), "The logo could not be saved: File too large");
            }
        }
        QCOMPARE(QDir(store.directory()).entryList(QDir::Files), QStringList{*first});
    }

    void imagesComeFromMemoryUntilDeleted()
    {
        ProviderLogoStore store(m_folder.filePath("cache"));
        QVERIFY(store.image("missing.png").isNull());
        const auto name = TaskRunner::run(store.saveLogo(picture("c.png", QSize(10, 10)), std::nullopt, QUuid::createUuid()));
        QVERIFY(!store.image(*name).isNull());
        // Removes the file behind the store's back, so a picture that still comes can only be from
        // memory.
        QVERIFY(QFile::remove(QDir(store.directory()).filePath(*name)));
        QVERIFY(!store.image(*name).isNull()); // cached
        store.deleteLogo(*name);               // missing file: silent, cache dropped
        QVERIFY(store.image(*name).isNull());

        QVERIFY(QFile::copy(m_folder.filePath("c.png"), QDir(store.directory()).filePath("late.png")));
        QVERIFY(!store.image("late.png").isNull()); // a miss was not remembered
    }

    // The store sits in "inner", so "../outside.png" would reach a real picture if the name were
    // followed. Reading gives no image, deleting does nothing, and as the name of the old logo it
    // does not hinder the save, but the file stays.
    void namesThatLeaveTheFolderAreRefused()
    {
        ProviderLogoStore store(m_folder.filePath("inner"));
        const QString outside = picture("outside.png", QSize(8, 8));
        QVERIFY(store.image("../outside.png").isNull());
        store.deleteLogo("../outside.png");
        QVERIFY(QFile::exists(outside));
        QVERIFY(TaskRunner::run(store.saveLogo(outside, QStringLiteral("../outside.png"), QUuid::createUuid())));
        QVERIFY(QFile::exists(outside));
    }
};
OVRI_TEST(ProviderLogoStoreTest);

#include "tst_providerlogostore.moc"
