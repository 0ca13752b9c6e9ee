/*
 * Guards a QCache with a mutex and charges each image its size in bytes, which makes the cache's
 * cost limit a memory limit.
 */
#include "ThumbnailCache.h"

ThumbnailCache::ThumbnailCache(qsizetype capacityBytes)
    : m_images(capacityBytes)
{
}

std::optional<QImage> ThumbnailCache::find(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    // Copied under the lock, because another thread's insert may delete the cached image
    // afterwards.
    if (const QImage *image = m_images.object(key))
        return *image;
    return std::nullopt;
}

void ThumbnailCache::insert(const QString &key, const QImage &image)
{
    QMutexLocker lock(&m_mutex);
    m_images.insert(key, new QImage(image), image.sizeInBytes());
}

qsizetype ThumbnailCache::usedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_images.totalCost();
}
