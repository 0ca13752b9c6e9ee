#include "images/ImageRequests.h"

#include "images/ImageGenerationError.h"
#include "images/StrictBase64.h"
#include "providers/ProviderRequests.h"
#include "providers/TransientHTTPRetry.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QtConcurrentRun>

namespace ImageRequests {
namespace {

constexpr int maxAttempts = 5;
// Of an error answer only the beginning is shown, so only that much is read.
constexpr qsizetype errorBodyBytes = 8 * 1024;
constexpr int downloadTimeoutSeconds = 60;

// The beginning of the body as UTF-8 text; empty when it is not UTF-8 (a character cut at the end of
// what was read does not count against it).
QCoro::Task<QString> errorMessage(HttpStream &answer)
{
    QByteArray head;
    while (head.size() < errorBodyBytes) {
        const std::optional<QByteArray> piece = co_await answer.readPiece();
        if (!piece)
            break;
        head += *piece;
    }
    head.truncate(errorBodyBytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(head);
    co_return utf8.hasError() ? QString() : text;
}

QCoro::Task<QByteArray> download(const QString &address, CancellationToken cancel)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw ImageGenerationError::noImageInResponse();
    // A plain GET that carries no key: redirects are followed, but never from https down to http.
    HttpRequest request;
    request.request = QNetworkRequest(url);
    request.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.request.setTransferTimeout(downloadTimeoutSeconds * 1000);
    auto answer = co_await HttpStream::open(std::move(request), std::move(cancel));
    if (answer->status() != 200)
        throw ImageGenerationError::noImageInResponse();
    auto reading = answer->readAll(maxDownloadBytes);
    co_return co_await reading;
}

} // namespace

std::optional<FoundPicture> readAnswer(const QByteArray &body, const PictureReader &read)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    return read(document.object());
}

QUrl userBaseURL(const QString &typed)
{
    const QUrl url(typed, QUrl::StrictMode);
    if (typed.isEmpty() || !url.isValid())
        throw ImageGenerationError::invalidEndpoint();
    return url;
}

HttpRequest jsonPost(const QUrl &url, const QJsonObject &body, int timeoutSeconds, const std::optional<QString> &bearerKey)
{
    HttpRequest request = ProviderRequests::jsonPost(url, body, timeoutSeconds);
    if (bearerKey && !bearerKey->isEmpty())
        request.request.setRawHeader("Authorization", "Bearer " + bearerKey->toUtf8());
    return request;
}

QCoro::Task<GeneratedImageResult> generate(HttpRequest request, PictureReader read, QString fileNamePrefix,
                                           CancellationToken cancel)
{
    auto answer = co_await TransientHTTPRetry::send(std::move(request), maxAttempts, cancel);
    if (answer->status() != 200) {
        const int status = answer->status();
        auto readingMessage = errorMessage(*answer);
        const QString message = co_await readingMessage;
        throw ImageGenerationError::httpError(status, message);
    }
    QCoro::Task<QByteArray> reading = answer->readAll();
    const QByteArray body = co_await reading;
    answer.reset();

    const QFuture<std::optional<FoundPicture>> finding = QtConcurrent::run(readAnswer, body, read);
    const std::optional<FoundPicture> found = co_await finding;
    if (!found)
        throw ImageGenerationError::noImageInResponse();
    GeneratedImageResult result{found->data, timestampedFileName(fileNamePrefix)};
    if (found->address) {
        QCoro::Task<QByteArray> downloading = download(*found->address, cancel);
        result.data = co_await downloading;
    }
    co_return result;
}

std::optional<QByteArray> strictBase64(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return StrictBase64::decode(value.toString());
}

} // namespace ImageRequests
