/*
 * Fetches the service's model list over HTTP, decodes it, keeps the models in the catalogue and
 * sorts them by id. Each stage throws its own error, so a caller gets either a full list or an
 * exception.
 */
#include "providers/TavoAPIService.h"

#include "core/LocalizedOrder.h"
#include "core/MakerServices.h"
#include "providers/TavoSupportedModels.h"
#include "providers/TransientHTTPRetry.h"

#include <QJsonDocument>
#include <algorithm>

namespace TavoAPI {

QUrl baseURL()
{
    return MakerServices::baseUrl(MakerServices::Service::Tavo);
}

QUrl endpoint(const QString &path)
{
    QUrl url = baseURL();
    QString basePath = url.path();
    // Either form of base path gives one slash: "/v1" and "/v1/" both become "/v1/models".
    if (!basePath.endsWith(QLatin1Char('/')))
        basePath += QLatin1Char('/');
    url.setPath(basePath + path);
    return url;
}

} // namespace TavoAPI

QCoro::Task<QList<APIModel>> TavoAPIService::fetchModels() const
{
    HttpRequest request;
    request.request = QNetworkRequest(TavoAPI::endpoint(QStringLiteral("models")));
    request.request.setTransferTimeout(30'000);
    // Five attempts have at most four pauses between them, 400 + 800 + 1600 + 3200 ms, 6 seconds
    // in all. A gateway status on the fifth is returned and fails the check below.
    const TransientHTTPRetry::DataResponse response = co_await TransientHTTPRetry::sendData(request, 5);
    if (response.status != 200)
        throw TavoAPIError();

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw DecodeError(QStringLiteral("(document)"), parseError.errorString());
    // Valid JSON can still be an array at the top, which has no members to decode.
    if (!document.isObject())
        throw DecodeError(QStringLiteral("(document)"), QStringLiteral("is not an object"));

    QList<APIModel> models =
        TavoSupportedModels::filterSupported(fromJson<APIModelResponse>(document.object(), DateForm::SecondsSince2001).data);
    const QCollator collator = localizedCaseInsensitiveCollator();
    std::stable_sort(models.begin(), models.end(),
                     [&](const APIModel &a, const APIModel &b) { return collator.compare(a.id, b.id) < 0; });
    co_return models;
}
