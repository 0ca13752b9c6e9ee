/*
 * Builds the request for a local Ollama picture and hands it to ImageRequests::generate together
 * with a reader for the answer.
 */
#include "images/OllamaImageFormat.h"

#include "images/ImageRequests.h"
#include "local/LocalBackend.h"

namespace OllamaImageFormat {

QCoro::Task<GeneratedImageResult> generate(QString model, QString prompt, CancellationToken cancel)
{
    // Without streaming the answer is one JSON object, which is what the reader takes.
    const QJsonObject body{{"model", model}, {"prompt", prompt}, {"stream", false}};
    HttpRequest request =
        ImageRequests::jsonPost(loopbackURL(LocalBackend::ollama, QStringLiteral("/api/generate")), body, 300);
    const auto read = [](const QJsonObject &answer) -> std::optional<ImageRequests::FoundPicture> {
        auto bytes = ImageRequests::strictBase64(answer.value(QLatin1String("image")));
        // A missing "image" also ends here, since strictBase64 gives nothing for a value that is
        // no text.
        if (!bytes)
            return std::nullopt;
        return ImageRequests::FoundPicture{std::move(*bytes), std::nullopt};
    };
    auto generating = ImageRequests::generate(std::move(request), read, QStringLiteral("local-ollama"), std::move(cancel));
    co_return co_await generating;
}

} // namespace OllamaImageFormat
