#include "AttachmentThumbnailProvider.h"

#include "ThumbnailDecoding.h"

#include <QRunnable>
#include <QTimer>
#include <QUrl>

namespace {

// One request, decoded on the provider's pool (or answered from its cache).
class ThumbnailResponse : public QQuickImageResponse, public QRunnable {
public:
    ThumbnailResponse(std::optional<QString> path, QSize box, ThumbnailDecoding::Scaling scaling, QString cacheKey,
                      ThumbnailCache &cache)
        : m_path(std::move(path)), m_box(box), m_scaling(scaling), m_cacheKey(std::move(cacheKey)), m_cache(cache)
    {
        setAutoDelete(false);
    }

    void run() override
    {
        if (const std::optional<QImage> cached = m_cache.find(m_cacheKey)) {
            m_image = *cached;
        } else if (m_path) {
            m_image = ThumbnailDecoding::decode(*m_path, m_box, m_scaling);
            if (!m_image.isNull())
                m_cache.insert(m_cacheKey, m_image);
        }
        emit finished();
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override
    {
        return m_image.isNull() ? QStringLiteral("The attachment is not a readable picture.") : QString();
    }

private:
    const std::optional<QString> m_path;
    const QSize m_box;
    const ThumbnailDecoding::Scaling m_scaling;
    const QString m_cacheKey;
    ThumbnailCache &m_cache;
    QImage m_image;
};

} // namespace

AttachmentThumbnailProvider::AttachmentThumbnailProvider(AttachmentStore store)
    : m_store(std::move(store))
{
    m_decoders.setMaxThreadCount(2);
}

AttachmentThumbnailProvider::~AttachmentThumbnailProvider()
{
    m_decoders.waitForDone();
}

QQuickImageResponse *AttachmentThumbnailProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const QString mode = id.section(QLatin1Char('/'), 0, 0);
    const QString storedName = QUrl::fromPercentEncoding(id.section(QLatin1Char('/'), 1).toUtf8());
    const auto scaling = mode == QLatin1String("fill") ? ThumbnailDecoding::Scaling::Fill : ThumbnailDecoding::Scaling::Fit;
    MessageAttachment attachment;
    attachment.kind = AttachmentKind::image;
    attachment.storedFileName = storedName;
    const QString cacheKey = QStringLiteral("%1/%2x%3/%4")
                                 .arg(mode)
                                 .arg(requestedSize.width())
                                 .arg(requestedSize.height())
                                 .arg(storedName);
    auto *response = new ThumbnailResponse(m_store.storedFilePath(attachment), requestedSize, scaling, cacheKey, m_cache);
    // Decoding starts once the caller has connected to the response, or an early answer would be lost.
    QTimer::singleShot(0, response, [this, response] { m_decoders.start(response); });
    return response;
}
