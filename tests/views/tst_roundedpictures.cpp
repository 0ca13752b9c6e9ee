#include "QmlViewHarness.h"
#include "app/AttachmentStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Pictures with rounded corners are drawn by every renderer, the software one of offscreen windows
// included: inside a picture its own colour shows, and its corners are cut.
class RoundedPicturesTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    QTemporaryDir files;

private slots:
    void picturesShowInsideTheirRoundedCorners_data()
    {
        QImage red(300, 200, QImage::Format_RGB32);
        red.fill(Qt::red);
        const std::optional<MessageAttachment> stored = AttachmentStore::shared().importImage(red);
        QVERIFY(stored);
        const QString logoPath = files.filePath("logo.png");
        QVERIFY(red.save(logoPath));
        const QByteArray attachments = "[{ id: \"" + stored->id.toString(QUuid::WithoutBraces).toUtf8()
                                       + "\", fileName: \"red.png\", kind: \"image\", storedFileName: \""
                                       + stored->storedFileName.toUtf8() + "\" }]";

        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("picture");
        QTest::newRow("sent message") << "MessageAttachmentsView { attachments: " + attachments + " }"
                                      << "messagePicture";
        QTest::newRow("pending chip") << "PendingAttachmentChip { fileName: \"red.png\"; kind: \"image\"; "
                                         "storedFileName: \"" + stored->storedFileName.toUtf8() + "\" }"
                                      << "attachmentPictureShown";
        QTest::newRow("generated image") << "GeneratedImageBubble { content: \"\"; attachments: " + attachments + " }"
                                         << "attachmentPictureShown";
        QTest::newRow("custom logo") << "BrandLogoView { brand: \"groq\"; size: 40; customImage: \""
                                        + QUrl::fromLocalFile(logoPath).toEncoded() + "\" }"
                                     << "customLogo";
    }

    void picturesShowInsideTheirRoundedCorners()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, picture);
        QmlViewHarness harness;
        QVERIFY(harness.show("Item { " + qml + " }"));
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = harness.item(picture)) && shown->isVisible() && shown->width() > 8);
        // Read where the picture is when drawn: a column of pictures places them only once it is laid out,
        // which a busy machine may do after the picture has its size.
        const auto placed = [shown] { return shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height())).toRect(); };
        QTRY_COMPARE(harness.window()->grabWindow().pixelColor(placed().center()), QColor(Qt::red));
        const QRect area = placed();
        const QImage frame = harness.window()->grabWindow();
        QVERIFY(frame.pixelColor(area.topLeft() + QPoint(1, 1)) != QColor(Qt::red));
        QVERIFY(frame.pixelColor(area.bottomRight() - QPoint(1, 1)) != QColor(Qt::red));
    }
};
OVRI_TEST(RoundedPicturesTest);

#include "tst_roundedpictures.moc"
