#pragma once

#include "PictureShaping.h"
#include "ThumbnailCache.h"

#include <QQuickImageResponse>
#include <QRunnable>
#include <QThreadPool>
#include <optional>

// One picture request of a provider: the file decoded at the box's size and shaped on the provider's pool,
// or taken from its cache. A request without a file, or a file that is not a picture, fails.
class ShapedPictureResponse : public QQuickImageResponse, public QRunnable {
public:
    // The response to `id` for the file at `path`; it starts on `pool` once its caller can hear it finish.
    static ShapedPictureResponse *start(std::optional<QString> path, const QString &id, QSize box,
                                        ThumbnailCache &cache, QThreadPool &pool);

    void run() override;
    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override;

private:
    ShapedPictureResponse(std::optional<QString> path, const QString &id, QSize box, ThumbnailCache &cache);

    const std::optional<QString> m_path;
    const PictureShaping::Request m_request;
    const QSize m_box;
    const QString m_cacheKey;
    ThumbnailCache &m_cache;
    QImage m_image;
};
