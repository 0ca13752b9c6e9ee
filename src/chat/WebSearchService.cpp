/*
 * Turns a query into one JSON POST to the search service and the JSON answer into a list of hits,
 * which can then be written out as text for a model. A search trims and checks the query, collects
 * the body piece by piece under a size limit and parses it only once it is complete. A refused
 * query or an unusable answer leaves as a WebSearchServiceError, while a successful answer without
 * hits is an ordinary empty list.
 */
#include "chat/WebSearchService.h"

#include "core/MakerServices.h"

#include "providers/HttpStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

namespace {

// A search answer is a few kilobytes; anything far beyond that is not an answer we can use.
constexpr qint64 maxReplyBytes = 16 * 1024 * 1024;

const QString noResultsText = QStringLiteral("No results found.");

QByteArray requestBody(const QString &query)
{
    const QJsonObject body{
        {QStringLiteral("search"), QJsonArray{query}},
        {QStringLiteral("type"), QStringLiteral("default")},
        {QStringLiteral("maxSmallSnippets"), 8},
        {QStringLiteral("maxLargeSnippets"), 0},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QList<WebSearchResult> parseReply(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        throw WebSearchServiceError::decoding();
    const QJsonObject reply = document.object();

    // toArray() gives an empty array for a value of another type, so isArray() has to be asked
    // separately; otherwise a reply without "results" would pass as a search that found nothing.
    // Success must be the JSON boolean true: 1 or "true" does not count. An empty array passes, as
    // all_of holds for no elements.
    const QJsonValue resultsValue = reply.value(QStringLiteral("results"));
    const QJsonArray results = resultsValue.toArray();
    const bool usable = reply.value(QStringLiteral("success")) == QJsonValue(true) && resultsValue.isArray()
        && std::all_of(results.begin(), results.end(), [](const QJsonValue &element) { return element.isObject(); });
    if (!usable) {
        const QJsonValue error = reply.value(QStringLiteral("error"));
        throw WebSearchServiceError::apiError(error.isString() ? error.toString() : noResultsText);
    }

    QList<WebSearchResult> list;
    // A hit lacking a text url or snippet is dropped alone, whereas an element that is no object
    // has already refused the whole reply above.
    for (const QJsonValue &element : results) {
        const QJsonValue url = element[QStringLiteral("url")];
        const QJsonValue snippet = element[QStringLiteral("snippet")];
        if (url.isString() && snippet.isString())
            list.append({url.toString(), snippet.toString()});
    }
    return list;
}

} // namespace

WebSearchServiceError WebSearchServiceError::apiError(const QString &message)
{
    return {Kind::ApiError, message};
}

WebSearchServiceError WebSearchServiceError::emptyQuery()
{
    return {Kind::EmptyQuery, QStringLiteral("Empty search query.")};
}

WebSearchServiceError WebSearchServiceError::decoding()
{
    return {Kind::Decoding, QStringLiteral("The search service returned an unexpected response.")};
}

namespace WebSearchService {

QUrl endpoint()
{
    QUrl url = MakerServices::baseUrl(MakerServices::Service::Search);
    // Trailing slashes go first so that the join has exactly one: "/v1/" and "/v1" both give
    // "/v1/api/search", and "/" gives "/api/search".
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/search"));
    return url;
}

QCoro::Task<QList<WebSearchResult>> search(QString query, CancellationToken cancel, std::chrono::milliseconds timeout)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        throw WebSearchServiceError::emptyQuery();

    HttpRequest request;
    request.request.setUrl(endpoint());
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.request.setTransferTimeout(int(timeout.count()));
    request.method = "POST";
    request.body = requestBody(trimmed);

    // Whatever the status, the body says how the search went.
    const std::unique_ptr<HttpStream> stream = co_await HttpStream::open(request, cancel);
    QByteArray body;
    while (const std::optional<QByteArray> piece = co_await stream->readPiece()) {
        body += *piece;
        // Checked after each piece, so memory use exceeds the limit by one piece at most.
        if (body.size() > maxReplyBytes)
            throw WebSearchServiceError::decoding();
    }
    co_return parseReply(body);
}

QString formattedResultsForModel(const QList<WebSearchResult> &results)
{
    if (results.isEmpty())
        return noResultsText;
    QStringList entries;
    entries.reserve(results.size());
    // The two texts go in through one arg() call, which does not search inserted text for markers.
    // Chained calls would take the "%2" of an escaped "%2F" in a URL for a place marker.
    for (qsizetype i = 0; i < results.size(); ++i)
        entries << QStringLiteral("%1. %2\n   %3").arg(i + 1).arg(results[i].url, results[i].snippet);
    return entries.join(QStringLiteral("\n\n"));
}

} // namespace WebSearchService
