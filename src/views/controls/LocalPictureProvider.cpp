/*
 * Resolves the address inside an image id to a path and starts a response that shares this
 * provider's cache and its single decoding thread.
 */
#include "LocalPictureProvider.h"

#include "PictureShaping.h"
#include "ShapedPictureResponse.h"

#include <QUrl>

namespace {
std::optional<QString> localPath(const QUrl &address)
{
    if (address.isLocalFile())
        return address.toLocalFile();
    // For example, qrc:/logos/a.png becomes :/logos/a.png, the form in which Qt's file classes
    // read resources.
    if (address.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + address.path();
    return std::nullopt;
}
} // namespace

LocalPictureProvider::LocalPictureProvider()
{
    m_decoders.setMaxThreadCount(1);
}

LocalPictureProvider::~LocalPictureProvider()
{
    m_decoders.waitForDone();
}

QQuickImageResponse *LocalPictureProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const QUrl address(PictureShaping::parse(id).name);
    return ShapedPictureResponse::start(localPath(address), id, requestedSize, m_cache, m_decoders);
}
