/*
 * Asks a web UI's txt2img endpoint for one picture, leaving sending, error handling and the
 * picture check to ImageRequests::generate() and supplying only the request and the reader of the
 * answer.
 */
#include "images/Automatic1111ImageFormat.h"

#include "images/ImageRequests.h"
#include "providers/ProviderRequests.h"

#include <QJsonArray>

namespace Automatic1111ImageFormat {

QCoro::Task<GeneratedImageResult> generate(QString baseURL, QString prompt, CancellationToken cancel)
{
    const QUrl base = ImageRequests::userBaseURL(baseURL);
    HttpRequest request = ImageRequests::jsonPost(ProviderRequests::appendingPath(base, QStringLiteral("sdapi/v1/txt2img")),
                                                  QJsonObject{{"prompt", prompt}}, 300);
    const auto read = [](const QJsonObject &answer) -> std::optional<ImageRequests::FoundPicture> {
        const QJsonValue images = answer.value(QLatin1String("images"));
        if (!images.isArray())
            return std::nullopt;
        // An empty array needs no check of its own: first() then gives an undefined value, which
        // strictBase64() refuses because it is not a string.
        auto bytes = ImageRequests::strictBase64(images.toArray().first());
        if (!bytes)
            return std::nullopt;
        // No address, so generate() takes these bytes as the picture and downloads nothing.
        return ImageRequests::FoundPicture{std::move(*bytes), std::nullopt};
    };
    auto generating = ImageRequests::generate(std::move(request), read, QStringLiteral("local"), std::move(cancel));
    co_return co_await generating;
}

} // namespace Automatic1111ImageFormat
