/*
 * Lists the Tavo service's image models and has it make pictures. fetchAvailable sends its own
 * request and filters the answer, turning failures into an empty list, while generate leaves
 * sending, retries and errors to ImageRequests::generate and adds only the body, the key and a
 * reader for the address. The two share no state, so neither has to run before the other.
 */
#include "images/TavoImageModels.h"

#include "images/ImageRequests.h"
#include "providers/HttpStream.h"
#include "providers/TavoAPIService.h"

#include <QJsonDocument>

namespace TavoImageModels {

QCoro::Task<QList<APIModel>> fetchAvailable()
{
    QList<APIModel> images;
    try {
        HttpRequest request;
        request.request = QNetworkRequest(TavoAPI::endpoint(QStringLiteral("models")));
        request.request.setTransferTimeout(60'000);
        auto answer = co_await HttpStream::open(std::move(request));
        // The list is still empty at this point, so returning it reports the failure.
        if (answer->status() != 200)
            co_return images;
        auto reading = answer->readAll();
        const QJsonDocument document = QJsonDocument::fromJson(co_await reading);
        if (!document.isObject())
            co_return images;
        // A model without a type is skipped; "Image" and "image" both pass.
        for (const APIModel &model : fromJson<APIModelResponse>(document.object(), DateForm::SecondsSince2001).data)
            if (model.type && model.type->toLower() == QLatin1String("image"))
                images.append(model);
    } catch (const std::exception &) {
        images.clear(); // the list is wanted whole or not at all
    }
    co_return images;
}

QCoro::Task<GeneratedImageResult> generate(QString model, QString prompt, QString apiKey, CancellationToken cancel)
{
    const QJsonObject body{{"model", model}, {"prompt", prompt}};
    HttpRequest request = ImageRequests::jsonPost(TavoAPI::endpoint(QStringLiteral("images/generations")), body, 120, apiKey);
    // The service always answers with an address.
    const auto read = [](const QJsonObject &answer) -> std::optional<ImageRequests::FoundPicture> {
        const QJsonValue url = answer.value(QLatin1String("url"));
        if (!url.isString())
            return std::nullopt;
        // Empty bytes beside an address leave the fetching to ImageRequests::generate.
        return ImageRequests::FoundPicture{{}, url.toString()};
    };
    auto generating = ImageRequests::generate(std::move(request), read, model, std::move(cancel));
    co_return co_await generating;
}

} // namespace TavoImageModels
