/*
 * Fetches the list of models a provider offers. fetchAvailableModels() parses the typed address
 * and picks the fetcher for the format. Each fetcher builds a GET request with the key header its
 * provider expects, sends it through getJSON() and leaves the parsing to modelIds(). Failures
 * travel up as exceptions, so a returned list always comes from a 200 answer.
 */
#include "core/APIClientError.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/CustomProviderModelIds.h"
#include "providers/ProviderRequests.h"

namespace CustomProviderAPIService {
namespace {

HttpRequest listRequest(const QUrl &url)
{
    return HttpRequest{keyedRequest(url, 60), "GET", {}};
}

} // namespace

QCoro::Task<QStringList> fetchAvailableModels(QString baseURL, APIRequestFormat format, QString apiKey, CancellationToken cancel)
{
    const QUrl base = ProviderRequests::baseURL(baseURL);
    switch (format) {
    case APIRequestFormat::openAICompatible:
        co_return co_await fetchOpenAICompatibleModels(base, apiKey, cancel);
    case APIRequestFormat::anthropicMessages:
        co_return co_await fetchAnthropicModels(base, apiKey, cancel);
    case APIRequestFormat::googleGemini:
        co_return co_await fetchGoogleModels(base, apiKey, cancel);
    }
    // Every format returns above; a new one needs its own case, as reaching this line is undefined
    // behaviour.
    Q_UNREACHABLE();
}

QCoro::Task<QStringList> fetchOpenAICompatibleModels(QUrl base, QString apiKey, CancellationToken cancel)
{
    HttpRequest request = listRequest(ProviderRequests::appendingPath(base, "models"));
    request.request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    // A failed status throws inside getJSON(), so modelIds() never sees an error answer.
    co_return modelIds(co_await getJSON(request, cancel), APIRequestFormat::openAICompatible);
}

QCoro::Task<QStringList> fetchAnthropicModels(QUrl base, QString apiKey, CancellationToken cancel)
{
    HttpRequest request = listRequest(ProviderRequests::appendingPath(base, "models"));
    request.request.setRawHeader("x-api-key", apiKey.toUtf8());
    // Anthropic requires the version header on every request, the model list included.
    request.request.setRawHeader("anthropic-version", "2023-06-01");
    co_return modelIds(co_await getJSON(request, cancel), APIRequestFormat::anthropicMessages);
}

QCoro::Task<QStringList> fetchGoogleModels(QUrl base, QString apiKey, CancellationToken cancel)
{
    QUrl url = ProviderRequests::appendingPath(base, "models");
    // A null string removes the query entirely, including the question mark.
    url.setQuery(QString());
    // Checked before the request is built, so an invalid address fails with a clear message and
    // nothing is sent.
    if (!url.isValid())
        throw APIClientError::unexpectedResponse(QStringLiteral("Could not build a Gemini models request URL."));
    HttpRequest request = listRequest(url);
    request.request.setRawHeader("x-goog-api-key", apiKey.toUtf8());
    co_return modelIds(co_await getJSON(request, cancel), APIRequestFormat::googleGemini);
}

QCoro::Task<QByteArray> getJSON(HttpRequest request, CancellationToken cancel)
{
    auto reply = co_await HttpStream::open(request, cancel);
    // Other success codes such as 204 are treated as failures as well.
    if (reply->status() != 200) {
        // The body of a failed answer is read separately from a normal one, and may be only its
        // beginning; `cut` passes that on to the error.
        const HttpStream::BodyStart answer = co_await reply->readErrorAnswer();
        throw APIClientError::httpError(reply->status(), readErrorBody(answer.bytes), answer.cut);
    }
    co_return co_await reply->readAll();
}

} // namespace CustomProviderAPIService
