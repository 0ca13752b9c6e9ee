#pragma once

#include "app/AttachmentStore.h"
#include "views/controls/ThumbnailCache.h"

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

// `image://attachment/<fit|fill>/<corner>/<stored name>`: the stored copy of an image attachment, decoded off
// the interface thread at the size the view asks for (fitted into it, or covering and cut to it), upright,
// with rounded corners (see PictureShaping). Only a single-component name inside the Attachments folder is
// read; a name that is not, a missing file or one that is not a picture fails the request, and the view
// shows its file chip instead. Recent thumbnails are kept in a small cache.
class AttachmentThumbnailProvider : public QQuickAsyncImageProvider {
public:
    static constexpr qsizetype cacheCapacityBytes = 50 * 1024 * 1024;

    explicit AttachmentThumbnailProvider(AttachmentStore store = AttachmentStore::shared());
    ~AttachmentThumbnailProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    const ThumbnailCache &cache() const { return m_cache; }

private:
    AttachmentStore m_store;
    ThumbnailCache m_cache{cacheCapacityBytes};
    QThreadPool m_decoders;
};
