/*
 * Checks how attachment pictures are decoded, served through an image provider and cached, using
 * small pictures made on the spot. `jpegWithOrientation` and `png` build the bytes, `write` puts
 * them on disk, and `request` sends one id through the asynchronous provider and waits for the
 * answer. The first test calls the decoder directly, the next two go through the provider over an
 * attachment store, and the cache test needs no files. The tests share one temporary directory, so
 * each writes the files it reads rather than relying on an earlier test.
 */
#include "app/AttachmentStore.h"
#include "support/TestMain.h"
#include "views/chat/composer/AttachmentThumbnailProvider.h"
#include "views/controls/ThumbnailCache.h"
#include "views/controls/ThumbnailDecoding.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A JPEG of `size` as a camera stores it, with an EXIF orientation (6: turn 90° clockwise to show).
QByteArray jpegWithOrientation(QSize size, quint8 orientation)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112), SHORT.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100") + char(orientation)
                            + QByteArray::fromHex("0000" "00000000");
    // The explicit size keeps the two zero bytes after "Exif"; without it the string would end at
    // the first of them.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, stored high byte
    // first as 00 22.
    const quint16 length = payload.size() + 2;
    const QByteArray segment = QByteArray::fromHex("ffe1") + char(length >> 8) + char(length & 0xff) + payload;
    // The segment goes directly after the two-byte start-of-image marker, ahead of whatever the
    // encoder wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QString write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A test macro cannot be used in a function that returns a value, so a failed write ends the
    // whole run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// PNG is lossless, so a test can compare the served colour exactly.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The provider's answer to `id` once it is ready: the picture, or a null image with the error.
std::pair<QImage, QString> request(AttachmentThumbnailProvider &provider, const QString &id, QSize size)
{
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // `wait` only notices signals that arrive after it starts, so one already recorded has to be
    // looked for first.
    if (finished.isEmpty() && !finished.wait(20000))
        return {QImage(), QStringLiteral("no answer")};
    // The caller owns the factory. It may be null when the request failed, which becomes a null
    // image beside the error text.
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    return {texture ? texture->image() : QImage(), response->errorString()};
}
} // namespace

// Attachment pictures are read off the interface thread at the size shown, upright, only from inside the
// Attachments folder, and kept in a bounded cache.
class AttachmentThumbnailsTest : public QObject {
    Q_OBJECT
    QTemporaryDir data;

private slots:
    void decodedAtTheShownSizeAndUpright_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QSize>("expected");
        // Fitting takes the smaller scale, 100/400, giving 100x50; covering takes the larger,
        // 36/200, giving 72x36, which overhangs the box.
        QTest::newRow("landscape fitted") << QSize(400, 200) << 1 << QSize(100, 100) << false << QSize(100, 50);
        QTest::newRow("landscape covering") << QSize(400, 200) << 1 << QSize(36, 36) << true << QSize(72, 36);
        // The box applies to the upright picture: 400x200 turned is 200x400, and 100/400 of that
        // is 50x100.
        QTest::newRow("turned by its EXIF, fitted") << QSize(400, 200) << 6 << QSize(100, 100) << false << QSize(50, 100);
        QTest::newRow("turned by its EXIF, covering") << QSize(400, 200) << 8 << QSize(36, 36) << true << QSize(36, 72);
        QTest::newRow("small ones are never scaled up") << QSize(20, 10) << 1 << QSize(220, 180) << false << QSize(20, 10);
        // A default QSize is invalid and means no limit, yet the turn still applies.
        QTest::newRow("no box: the whole picture") << QSize(30, 20) << 6 << QSize() << false << QSize(20, 30);
    }

    void decodedAtTheShownSizeAndUpright()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, box);
        QFETCH(bool, fill);
        const QString path = write(data.filePath("photo.jpg"), jpegWithOrientation(stored, quint8(orientation)));
        // Decoding with Fill only scales until the box is covered; the overhang is still there, as
        // cutting is left to the provider.
        const QImage image = ThumbnailDecoding::decode(path, box, fill ? ThumbnailDecoding::Scaling::Fill
                                                                        : ThumbnailDecoding::Scaling::Fit);
        QTEST(image.size(), "expected");
    }

    void onlyReadablePicturesInsideTheFolderAreServed()
    {
        AttachmentStore store(data.path());
        const QString folder = store.directory();
        write(folder + "/A-photo.png", png(QSize(300, 150)));
        write(folder + "/B-broken.png", "not a picture at all");
        // A valid picture, so that a refusal of the ids leading here cannot be put down to
        // unreadable content.
        write(data.filePath("outside.png"), png(QSize(10, 10)));
        AttachmentThumbnailProvider provider(store);

        // An id is the scaling, the corner rounding and the file name, separated by slashes.
        // 300x150 in 220x180 is limited by its width, giving 220x110.
        const auto [photo, noError] = request(provider, "fit/0/A-photo.png", QSize(220, 180));
        QCOMPARE(photo.size(), QSize(220, 110));
        QVERIFY(noError.isEmpty());

        // Unreadable and missing files, plain and percent-encoded ways out of the folder, an empty
        // name and an id lacking its corner part must each give an error and no picture.
        for (const QString &id : {QStringLiteral("fit/0/B-broken.png"), QStringLiteral("fit/0/missing.png"),
                                  QStringLiteral("fit/0/..%2Foutside.png"), QStringLiteral("fit/0/../outside.png"),
                                  QStringLiteral("fit/0/"), QStringLiteral("fit/0/.."),
                                  QStringLiteral("fit/0/%2Fetc%2Fpasswd"), QStringLiteral("fit/A-photo.png")}) {
            const auto [image, error] = request(provider, id, QSize(100, 100));
            QVERIFY2(image.isNull(), qPrintable(id));
            QVERIFY2(!error.isEmpty(), qPrintable(id));
        }
    }

    // The provider cuts a covering picture to its box and rounds the corners it is asked for, so views draw
    // it as it comes.
    void picturesAreCutAndRoundedAsAsked_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<bool>("roundCorners");
        QTest::newRow("fitted, square corners") << "fit/0/A-photo.png" << QSize(220, 180) << QSize(220, 110) << false;
        QTest::newRow("fitted, rounded") << "fit/0.0545/A-photo.png" << QSize(220, 180) << QSize(220, 110) << true;
        QTest::newRow("covering, cut to the box") << "fill/0/A-photo.png" << QSize(36, 36) << QSize(36, 36) << false;
        // Half of the 36 pixel side is a radius of 18, which leaves a circle.
        QTest::newRow("covering, a circle") << "fill/0.5/A-photo.png" << QSize(36, 36) << QSize(36, 36) << true;
    }

    void picturesAreCutAndRoundedAsAsked()
    {
        QFETCH(QString, id);
        QFETCH(QSize, box);
        AttachmentStore store(data.path());
        write(store.directory() + "/A-photo.png", png(QSize(300, 150)));
        AttachmentThumbnailProvider provider(store);

        const QImage picture = request(provider, id, box).first;
        QTEST(picture.size(), "expected");
        const QPoint middle(picture.width() / 2, picture.height() / 2);
        QCOMPARE(picture.pixelColor(middle), QColor(Qt::green));
        QFETCH(bool, roundCorners);
        // A picture without rounding is opaque here, so the same line checks both that corners are
        // cut and that they are left alone.
        QCOMPARE(picture.pixelColor(1, 1).alpha() == 0, roundCorners);
    }

    void theCacheKeepsTheMostRecentWithinItsCapacity()
    {
        const QImage tile(100, 100, QImage::Format_ARGB32); // 40,000 bytes
        ThumbnailCache cache(3 * tile.sizeInBytes());
        cache.insert("a", tile);
        cache.insert("b", tile);
        cache.insert("c", tile);
        QVERIFY(cache.find("a")); // a is now the most recent
        // Looking up a left b as the oldest, so the fourth tile pushes out b and not a.
        cache.insert("d", tile);
        QVERIFY(cache.find("a"));
        QVERIFY(!cache.find("b"));
        QCOMPARE(cache.usedBytes(), 3 * tile.sizeInBytes());
        // 640,000 bytes can never fit in 120,000. The check after it allows the smaller tiles to
        // stay or go, as long as the total is within capacity.
        cache.insert("huge", QImage(400, 400, QImage::Format_ARGB32));
        QVERIFY(!cache.find("huge"));
        QVERIFY(cache.usedBytes() <= 3 * tile.sizeInBytes());
    }
};
OVRI_TEST(AttachmentThumbnailsTest);

#include "tst_attachmentthumbnails.moc"
