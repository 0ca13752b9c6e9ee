/*
 * Asks an OpenAI-style server for a picture and reads it out of the answer's list. generate checks
 * the typed address, builds the POST and passes firstPicture on to ImageRequests::generate, which
 * applies it to the parsed answer. firstPicture returns either decoded bytes or an address;
 * returning nothing marks the answer as unusable.
 */
#include "images/OpenAICompatibleImageFormat.h"

#include "images/ImageRequests.h"
#include "providers/ProviderRequests.h"

#include <QJsonArray>

namespace OpenAICompatibleImageFormat {
namespace {

std::optional<ImageRequests::FoundPicture> firstPicture(const QJsonObject &answer)
{
    const QJsonValue data = answer.value(QLatin1String("data"));
    if (!data.isArray() || data.toArray().isEmpty())
        return std::nullopt;
    const QJsonArray elements = data.toArray();
    // One element that is no object rejects the whole answer, even when the first would be usable.
    for (const QJsonValue &element : elements)
        if (!element.isObject())
            return std::nullopt;
    const QJsonObject first = elements.first().toObject();
    if (auto bytes = ImageRequests::strictBase64(first.value(QLatin1String("b64_json"))))
        return ImageRequests::FoundPicture{std::move(*bytes), std::nullopt};
    if (const QJsonValue url = first.value(QLatin1String("url")); url.isString())
        return ImageRequests::FoundPicture{{}, url.toString()};
    return std::nullopt;
}

} // namespace

QCoro::Task<GeneratedImageResult> generate(QString baseURL, QString model, QString prompt,
                                           std::optional<QString> apiKey, CancellationToken cancel)
{
    // Throws for an unusable address before the request is built.
    const QUrl base = ImageRequests::userBaseURL(baseURL);
    const QJsonObject body{{"model", model}, {"prompt", prompt}, {"response_format", "b64_json"}};
    HttpRequest request = ImageRequests::jsonPost(ProviderRequests::appendingPath(base, QStringLiteral("images/generations")),
                                                  body, 120, apiKey);
    auto generating = ImageRequests::generate(std::move(request), firstPicture, model, std::move(cancel));
    co_return co_await generating;
}

} // namespace OpenAICompatibleImageFormat
