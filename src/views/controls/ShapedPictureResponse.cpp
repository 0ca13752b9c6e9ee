/*
 * Answers one picture request in the background: start() queues the response, run() fills the
 * image from the cache or the file on a pool thread, and finished() tells the listener that the
 * texture or the error can be fetched. The image must therefore be set before the signal is
 * emitted.
 */
#include "ShapedPictureResponse.h"

#include <QTimer>

ShapedPictureResponse::ShapedPictureResponse(std::optional<QString> path, const QString &id, QSize box,
                                             ThumbnailCache &cache)
    : m_path(std::move(path))
    , m_request(PictureShaping::parse(id))
    , m_box(box)
    , m_cacheKey(QStringLiteral("%1x%2/%3").arg(box.width()).arg(box.height()).arg(id))
    , m_cache(cache)
{
    // The pool would otherwise delete the response after run(), while its receiver still needs the
    // image.
    setAutoDelete(false);
}

ShapedPictureResponse *ShapedPictureResponse::start(std::optional<QString> path, const QString &id, QSize box,
                                                    ThumbnailCache &cache, QThreadPool &pool)
{
    auto *response = new ShapedPictureResponse(std::move(path), id, box, cache);
    // Decoding starts once the caller has connected to the response, or an early answer would be lost.
    QTimer::singleShot(0, response, [&pool, response] { pool.start(response); });
    return response;
}

void ShapedPictureResponse::run()
{
    // The key holds the box and the whole id, such as 64x64/fill/0.5/name, so different cuts of
    // one file stay apart.
    if (const std::optional<QImage> cached = m_cache.find(m_cacheKey)) {
        m_image = *cached;
    } else if (m_path) {
        m_image = PictureShaping::shape(ThumbnailDecoding::decode(*m_path, m_box, m_request.scaling), m_box,
                                        m_request.scaling, m_request.corner);
        // A failed decode is not cached, so a later request tries the file again.
        if (!m_image.isNull())
            m_cache.insert(m_cacheKey, m_image);
    }
    emit finished();
}

QQuickTextureFactory *ShapedPictureResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

QString ShapedPictureResponse::errorString() const
{
    return m_image.isNull() ? QStringLiteral("The file is not a readable picture.") : QString();
}
