#pragma once
// What the image back ends share: the request, its retries, reading the answer off the main thread, strict
// base64 and the download of a picture given by address.

#include "core/CancellationToken.h"
#include "images/GeneratedImageResult.h"
#include "providers/HttpStream.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace ImageRequests {

// Where an answer says the picture is: its bytes, or an address to fetch them from.
struct FoundPicture {
    QByteArray data;
    std::optional<QString> address;
};

// Finds the picture in an answer's top-level object; nothing when it holds none that can be used.
// Runs off the main thread.
using PictureReader = std::function<std::optional<FoundPicture>(const QJsonObject &answer)>;

// Parses the body of a 200 answer and finds the picture in it with `read`: parsing and decoding many
// megabytes would stall the window, so generate() runs this on a worker.
std::optional<FoundPicture> readAnswer(const QByteArray &body, const PictureReader &read);

// Whether the bytes are a picture: a format a picture reader knows, a size it makes room for, and pixels it
// reads to the end. Decodes the whole picture, so it runs off the main thread.
bool holdsPicture(const QByteArray &data);

// A base address typed by the user; ImageGenerationError::invalidEndpoint when it is empty or no URL.
QUrl userBaseURL(const QString &typed);

// A POST of `body` as JSON that never follows a redirect to another origin, with "Authorization: Bearer"
// when `bearerKey` is given and not empty.
HttpRequest jsonPost(const QUrl &url, const QJsonObject &body, int timeoutSeconds,
                     const std::optional<QString> &bearerKey = std::nullopt);

// Sends the request (again after 400, 800, 1600 and 3200 ms while the answer is 502, 503 or 504, five
// attempts in all), finds the picture with `read` and fetches it when it is given by address. Throws
// ImageGenerationError for a status other than 200, an answer that is no JSON object or holds no usable
// picture, a picture address that fails, and bytes that hold no picture (holdsPicture); NetworkError for
// a failure below HTTP.
QCoro::Task<GeneratedImageResult> generate(HttpRequest request, PictureReader read, QString fileNamePrefix,
                                           CancellationToken cancel);

// The bytes of standard base64 text (RFC 4648, with its padding) and nothing else: any other character,
// such as a line break, a space or a "data:" prefix, makes it undecodable. Nothing for a value that is no
// text or does not decode.
std::optional<QByteArray> strictBase64(const QJsonValue &value);

// The largest picture fetched from an address.
inline constexpr qsizetype maxDownloadBytes = 64 * 1024 * 1024;

} // namespace ImageRequests
