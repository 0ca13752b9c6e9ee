/*
 * Supplies image connections and a painted sunset for scenes, plus one shot of a chat with a
 * generated picture. seedConnections() fills the provider store only when it is empty. The shot
 * installs the demo chats, opens a new chat and puts its messages there, with the picture imported
 * once per process. storeSunsetAs() paints the same sunset but writes it straight into the
 * attachment folder.
 */
#include "ImageScenes.h"

#include "DemoProfile.h"
#include "app/AttachmentStore.h"
#include "app/ChatViewModel.h"
#include "images/ImageProviderStore.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>

namespace {

ImageProviderConfig sceneConnection(const char *id, const char *name, const char *address, ImageWireFormat format,
                                    const QStringList &models, int minutesAgo)
{
    ImageProviderConfig config;
    // Fixed ids keep the connections the same from run to run; text that is not a valid UUID would
    // give a null id.
    config.id = QUuid::fromString(QLatin1String(id));
    config.displayName = QString::fromUtf8(name);
    config.baseURL = QString::fromUtf8(address);
    config.format = format;
    config.modelIDs = models;
    // 30 minutes ago is -1800 s; the different ages give the connections a definite order by
    // creation time.
    config.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    return config;
}

// A sun setting over the sea.
QImage sunset()
{
    QImage picture(1024, 1024, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 1024);
    sky.setColorAt(0, QColor(0x1d, 0x2b, 0x53));
    // Stops at 0.55 and 0.56 squeeze the change from sky to sea into about 10 rows, from 563 to
    // 573, which reads as a horizon.
    sky.setColorAt(0.55, QColor(0xe8, 0x7a, 0x4f));
    sky.setColorAt(0.56, QColor(0x1b, 0x4f, 0x72));
    sky.setColorAt(1, QColor(0x0b, 0x2a, 0x3d));
    painter.fillRect(picture.rect(), sky);
    QRadialGradient sun(QPointF(512, 560), 160);
    sun.setColorAt(0, QColor(0xff, 0xe0, 0x8a));
    // The same colour with zero alpha, so the glow fades out without a darker rim.
    sun.setColorAt(1, QColor(0xff, 0xe0, 0x8a, 0));
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(512, 560), 160, 160);
    painter.end();
    return picture;
}

// The sunset, stored as a generated picture is.
MessageAttachment scenePicture()
{
    static const MessageAttachment made = [] {
        QTemporaryDir source;
        const QString path = source.filePath(QStringLiteral("gpt-image-1-1765766400.png"));
        sunset().save(path);
        return AttachmentStore::shared().importFile(path, AttachmentKind::image);
    }();
    return made;
}

} // namespace

namespace ImageScenes {

void seedConnections()
{
    ImageProviderStore &store = ImageProviderStore::shared();
    if (!store.configs().isEmpty())
        return;
    store.save(sceneConnection("3F2A1B0C-9D8E-4F7A-B6C5-D4E3F2A1B0C9", "My OpenAI Key", "https://api.openai.com/v1",
                               ImageWireFormat::openAICompatible, {"dall-e-3", "gpt-image-1"}, 30),
               QString());
    store.save(sceneConnection("8C7B6A59-4E3D-4C2B-A190-F8E7D6C5B4A3", "Studio workstation",
                               "http://studio-workstation.local:7860/a/very/long/path/that/does/not/fit/on/one/line",
                               ImageWireFormat::automatic1111, {"SDXL"}, 20),
               QString());
    // The list has two entries but no usable name: counting entries is not enough to notice, and
    // isEmpty() catches only the second.
    store.save(sceneConnection("1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D", "Unfinished", "https://images.example.com/v1",
                               ImageWireFormat::openAICompatible, {" ", ""}, 10),
               QString());
}

void storeSunsetAs(const QString &storedName)
{
    // Bypasses importFile(), so the name stays as given; save() picks the image format from its
    // suffix.
    sunset().save(AttachmentStore::shared().directory() + QLatin1Char('/') + storedName);
}

QList<CaptureScene::Shot> generatedPictureShot()
{
    return {{"", [] {
                 ChatViewModel &chat = ChatViewModel::shared();
                 DemoProfile::install(chat);
                 // Comes after install(), so that the messages below go into a new chat and not
                 // into the demo chat added last.
                 chat.startNewChat();
                 const MessageAttachment picture = scenePicture();
                 // The finished reply has empty text, a picture and isGeneratedImage set; the last
                 // reply has only its waiting text.
                 chat.setMessages({
                     ChatMessage{.content = "A lighthouse sun setting over a calm sea, warm colours", .isUser = true},
                     ChatMessage{.content = QString(), .isUser = false, .modelId = "gpt-image-1",
                                 .attachments = {MessageAttachment{picture.id, "gpt-image-1-1765766400.png",
                                                                   AttachmentKind::image, picture.storedFileName}},
                                 .isGeneratedImage = true},
                     ChatMessage{.content = "A second try, at night", .isUser = true},
                     ChatMessage{.content = "Generating image\u2026", .isUser = false, .modelId = "gpt-image-1"},
                 });
             }}};
}

} // namespace ImageScenes
