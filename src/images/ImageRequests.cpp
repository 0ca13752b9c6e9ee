/*
 * Takes one picture request from sending to a checked result; a back end supplies the request and
 * a reader that finds the picture in the JSON answer. generate() sends with retries, turns any
 * status but 200 into an error carrying the server's words, and passes the body to the reader. The
 * picture comes either as bytes in the answer or as an address that download() fetches. Both ways
 * end in holdsPicture(), so a result is returned only if its bytes decode. Parsing and decoding
 * run on pool threads and are awaited, which keeps the calling thread free.
 */
#include "images/ImageRequests.h"

#include "images/ImageGenerationError.h"
#include "images/StrictBase64.h"
#include "providers/ProviderRequests.h"
#include "providers/TransientHTTPRetry.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QtConcurrentRun>

namespace ImageRequests {
namespace {

constexpr int maxAttempts = 5;
constexpr int downloadTimeoutSeconds = 60;

QCoro::Task<QByteArray> download(const QString &address, CancellationToken cancel)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The address comes from the server's answer, so only http and https with a host are fetched;
    // a "file:" or relative address counts as no image.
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

bool holdsPicture(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // Taken before any pixels are decoded, so an oversized picture is turned down without
    // allocating for it.
    const QSize size = reader.size();
    // What the reader would refuse to make room for (a small file that unpacks to gigabytes) is no picture.
    const qint64 megabytes = qint64(size.width()) * size.height() * 4 / (1024 * 1024);
    if (!size.isValid() || size.isEmpty() || megabytes > QImageReader::allocationLimit())
        return false;
    // A readable size is not enough, since the pixel data behind it may still fail to decode.
    return !reader.read().isNull();
}

std::optional<FoundPicture> readAnswer(const QByteArray &body, const PictureReader &read)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that is not JSON parses to a null document, so it ends here too.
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
    // An absent or empty key sends no header at all, which suits servers that take no key.
    if (bearerKey && !bearerKey->isEmpty())
        request.request.setRawHeader("Authorization", "Bearer " + bearerKey->toUtf8());
    return request;
}

QCoro::Task<GeneratedImageResult> generate(HttpRequest request, PictureReader read, QString fileNamePrefix,
                                           CancellationToken cancel)
{
    // The token is passed on without a move because the download below needs it again.
    auto answer = co_await TransientHTTPRetry::send(std::move(request), maxAttempts, cancel);
    if (answer->status() != 200) {
        const int status = answer->status();
        auto reading = answer->readErrorAnswer();
        const HttpStream::BodyStart start = co_await reading;
        // A body that is not UTF-8 says nothing readable.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Storing the result in a QString is what runs the decoder, so hasError() has an answer
        // only after this line.
        const QString message = utf8.decode(start.bytes);
        throw ImageGenerationError::httpError(status, utf8.hasError() ? QString() : message, start.cut);
    }
    QCoro::Task<QByteArray> reading = answer->readAll();
    const QByteArray body = co_await reading;
    // The body is complete, so the answer is released before the parsing and a possible second
    // request.
    answer.reset();

    // The reader runs on another thread, so it must not touch objects tied to the calling one.
    const QFuture<std::optional<FoundPicture>> finding = QtConcurrent::run(readAnswer, body, read);
    const std::optional<FoundPicture> found = co_await finding;
    if (!found)
        throw ImageGenerationError::noImageInResponse();
    GeneratedImageResult result{found->data, timestampedFileName(fileNamePrefix)};
    // With an address, the downloaded bytes replace whatever data the reader gave.
    if (found->address) {
        QCoro::Task<QByteArray> downloading = download(*found->address, cancel);
        result.data = co_await downloading;
    }
    const QFuture<bool> checking = QtConcurrent::run(holdsPicture, result.data);
    if (!co_await checking)
        throw ImageGenerationError::notAPicture();
    co_return result;
}

std::optional<QByteArray> strictBase64(const QJsonValue &value)
{
    // A missing field arrives as an undefined value and is refused here as well.
    if (!value.isString())
        return std::nullopt;
    return StrictBase64::decode(value.toString());
}

} // namespace ImageRequests
