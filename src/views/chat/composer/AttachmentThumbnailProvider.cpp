/*
 * Turns a request's id into the stored image's path and starts its shaped picture with a pool of
 * at most two threads.
 */
#include "AttachmentThumbnailProvider.h"

#include "views/controls/ShapedPictureResponse.h"

AttachmentThumbnailProvider::AttachmentThumbnailProvider(AttachmentStore store)
    : m_store(std::move(store))
{
    m_decoders.setMaxThreadCount(2);
}

AttachmentThumbnailProvider::~AttachmentThumbnailProvider()
{
    // Queued and running decodes end here, before the cache and store are destroyed.
    m_decoders.waitForDone();
}

QQuickImageResponse *AttachmentThumbnailProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    MessageAttachment attachment;
    attachment.kind = AttachmentKind::image;
    attachment.storedFileName = PictureShaping::parse(id).name;
    return ShapedPictureResponse::start(m_store.storedFilePath(attachment), id, requestedSize, m_cache, m_decoders);
}
