#pragma once

#include "core/CancellationToken.h"
#include "core/UserFacingError.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>

// One hit of a web search: the source page's address and a short excerpt of it.
struct WebSearchResult {
    QString url;
    QString snippet;
    bool operator==(const WebSearchResult &) const = default;
};

// A search that the service could not answer; what() is the text handed to the model.
class WebSearchServiceError : public UserFacingError {
public:
    enum class Kind { ApiError, EmptyQuery, Decoding };

    // The service said no; carries its own message.
    static WebSearchServiceError apiError(const QString &message);
    // "Empty search query."
    static WebSearchServiceError emptyQuery();
    // "The search service returned an unexpected response."
    static WebSearchServiceError decoding();

    Kind kind() const noexcept { return m_kind; }

private:
    WebSearchServiceError(Kind kind, const QString &text) : UserFacingError(text), m_kind(kind) {}
    Kind m_kind;
};

// Sends queries to the outside web-search service and writes its answers as text for the model.
namespace WebSearchService {

inline constexpr std::chrono::milliseconds requestTimeout{25'000};

// The service's search address: its base address (see MakerServices) with the path "/api/search".
QUrl endpoint();

// The results in the service's order (possibly none). Throws WebSearchServiceError, or the
// NetworkError for a failed transfer (no connection, time-out, cancellation through `cancel`).
// `timeout` is the idle time after which the request is given up.
QCoro::Task<QList<WebSearchResult>> search(QString query, CancellationToken cancel = {},
                                           std::chrono::milliseconds timeout = requestTimeout);

// Numbered entries, "1. <url>\n   <snippet>", separated by an empty line; "No results found." for none.
QString formattedResultsForModel(const QList<WebSearchResult> &results);

} // namespace WebSearchService
