/*
 * Turns a message's image attachments into base64 PNG data for a request. encodeInBackground()
 * passes copies to a worker thread, where encode() loads each image, shrinks it through
 * scaledForModel() and skips, without reporting an error, what cannot be loaded or written.
 */
#include "chat/HistoryImages.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QtConcurrentRun>

namespace HistoryImages {

QImage scaledForModel(const QImage &image)
{
    const int longer = std::max(image.width(), image.height());
    if (longer <= maxSide)
        return image;
    // An image of 3136 by 1000 gets the scale 0.5 and becomes 1568 by 500.
    const double scale = double(maxSide) / double(longer);
    return image.scaled(qRound(image.width() * scale), qRound(image.height() * scale), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

Encoded encode(const AttachmentStore &store, const QList<MessageAttachment> &attachments)
{
    Encoded encoded;
    for (const MessageAttachment &attachment : attachments) {
        if (attachment.kind != AttachmentKind::image)
            continue;
        const QImage image = store.loadImage(attachment);
        if (image.isNull())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !scaledForModel(image).save(&buffer, "PNG"))
            continue;
        // Both lists grow only after every step that can fail, so equal positions belong together.
        encoded.images.append(HistoryImage{QString::fromLatin1(png.toBase64()), QStringLiteral("image/png")});
        encoded.sentImages.append(attachment);
    }
    return encoded;
}

QCoro::Task<Encoded> encodeInBackground(AttachmentStore store, QList<MessageAttachment> attachments)
{
    QFuture<Encoded> work = QtConcurrent::run([store, attachments] { return encode(store, attachments); });
    Encoded encoded = co_await work;
    co_return encoded;
}

} // namespace HistoryImages
