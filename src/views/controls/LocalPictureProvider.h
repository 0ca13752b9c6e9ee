#pragma once

#include "ThumbnailCache.h"

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

// `image://picture/<fit|fill>/<corner>/<address>`: a picture at a local file or resource address (file: or
// qrc:, percent-encoded), decoded off the interface thread at the size the view asks for and shaped as
// PictureShaping says, such as a custom logo cut to a circle. Any other address fails the request.
class LocalPictureProvider : public QQuickAsyncImageProvider {
public:
    LocalPictureProvider();
    ~LocalPictureProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    ThumbnailCache m_cache{8 * 1024 * 1024};
    QThreadPool m_decoders;
};
