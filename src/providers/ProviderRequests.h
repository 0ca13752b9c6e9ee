#pragma once
// What the clients of CustomProviderAPIService share: addresses, requests, shown text, stream errors.

#include "providers/HistoryTurn.h"
#include "providers/HttpStream.h"
#include "providers/NativeToolConfig.h"
#include "providers/StreamEventJson.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class TypewriterStreamController;

namespace ProviderRequests {

// The base address typed by the user, exactly as given; throws APIClientError::unexpectedResponse
// ("\"<address>\" isn't a valid base URL.", the address without its user info and query) when it is empty or
// not a URL.
QUrl baseURL(const QString &typed);

// `base` with `path` appended after exactly one "/", whether or not `base` ends in one; the query stays.
QUrl appendingPath(const QUrl &base, const QString &path);

// A keyed POST of `body` as compact JSON with "Content-Type: application/json". Its answer fails as timed
// out after `timeoutSeconds` of silence, or of fewer than `leastBytesPerTimeout` bytes (a drip).
inline constexpr qsizetype leastBytesPerTimeout = 256;
HttpRequest jsonPost(const QUrl &url, const QJsonObject &body, int timeoutSeconds = 120);

// The body of an OpenAI-style streamed chat completion: "model", "messages" (the turns in order),
// "stream" set to true and, only when tools are offered, their definitions as "tools".
QJsonObject chatCompletionBody(const QString &modelId, const QList<HistoryTurn> &history,
                               const std::optional<NativeToolConfig> &nativeTools = std::nullopt);

// Whether a failed OpenAI-style answer refuses the offered tools (400 to 422 with a message that mentions
// them), so that the turn is worth sending once more without tools.
bool refusesTools(int status, const QString &message);

// Appends a piece of reply text to the typewriter, then counts it with the statistics tracker; `graphemes` is
// its count when that is known already.
void show(TypewriterStreamController &typewriter, const QString &text);
void show(TypewriterStreamController &typewriter, const QString &text, qsizetype graphemes);

// Sends `request` once and shows, in order, the text that `read` finds in the "data: " events of a
// 200 answer, until the body ends or an event ends the reply. Throws APIClientError: httpError with
// the message of the body for any other status, the error an event reports, emptyResponse when no
// event carried text (an empty text counts as text).
QCoro::Task<void> streamTextEvents(HttpRequest request, TypewriterStreamController &typewriter,
                                   std::function<TextEvent(const InPlaceJsonValue &event)> read, CancellationToken cancel);

} // namespace ProviderRequests
