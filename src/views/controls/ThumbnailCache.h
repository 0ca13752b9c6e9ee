#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>
#include <optional>

// Decoded thumbnails kept for reuse from any thread, the least recently used dropped first, never more
// than `capacityBytes` of pixels in all.
class ThumbnailCache {
public:
    explicit ThumbnailCache(qsizetype capacityBytes);

    std::optional<QImage> find(const QString &key);
    // An image larger than the whole capacity is not kept.
    void insert(const QString &key, const QImage &image);
    qsizetype usedBytes() const;

private:
    mutable QMutex m_mutex;
    QCache<QString, QImage> m_images;
};
