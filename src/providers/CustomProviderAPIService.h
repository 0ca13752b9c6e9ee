#pragma once

#include "core/CancellationToken.h"
#include "providers/APIRequestFormat.h"
#include "providers/HistoryTurn.h"
#include "providers/HttpStream.h"
#include "providers/NativeToolConfig.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class TypewriterStreamController;
struct CustomProviderConfig;

// The clients of the providers the user adds (and, through the OpenAI-style client, of the local
// runners). Stateless: calls share nothing and may run at the same time.
//
// The streaming clients never return the reply: they append it piece by piece to the turn's typewriter
// (counting each piece with the statistics tracker) and throw on failure, after whatever text came
// before the failure has been appended. The caller finishes the typewriter. Every request carries its
// key in a header, never in the address, and never follows a redirect to another origin. Cancelling
// `cancel` aborts the exchange at once and throws NetworkError (a cancellation).
//
// Failures: APIClientError (a status other than 200 with the message of readErrorBody(), an empty
// reply, an invalid address, an error reported inside the stream), NetworkError (transport, time-out,
// cancellation), DecodeError (a model list of the wrong shape).
namespace CustomProviderAPIService {

// Streams from the client of the connection's request format; native tools go only to the
// OpenAI-compatible one. The stored base address must be a URL.
QCoro::Task<void> stream(CustomProviderConfig config, QString apiKey, QString modelId, QList<HistoryTurn> history,
                         TypewriterStreamController &typewriter, std::optional<NativeToolConfig> nativeTools,
                         CancellationToken cancel = {});

// POST base/chat/completions with server-sent events, through the transient retry (5 attempts).
// A 400 to 422 answer that mentions tools while tools were offered is sent once more without them.
QCoro::Task<void> streamOpenAICompatible(QUrl base, QString apiKey, QString modelId, QList<HistoryTurn> history,
                                         TypewriterStreamController &typewriter,
                                         std::optional<NativeToolConfig> nativeTools, CancellationToken cancel = {});

// POST base/messages, sent once. Shows the text deltas only.
QCoro::Task<void> streamAnthropicMessages(QUrl base, QString apiKey, QString modelId, QList<HistoryTurn> history,
                                          TypewriterStreamController &typewriter, CancellationToken cancel = {});

// POST base/models/<model>:streamGenerateContent?alt=sse with the key in "x-goog-api-key", sent once.
// Shows the text of the first part of the first candidate of each event.
QCoro::Task<void> streamGoogleGemini(QUrl base, QString apiKey, QString modelId, QList<HistoryTurn> history,
                                     TypewriterStreamController &typewriter, CancellationToken cancel = {});

// The model ids a provider lists, in its order (first page only). `baseURL` is taken as typed.
QCoro::Task<QStringList> fetchAvailableModels(QString baseURL, APIRequestFormat format, QString apiKey,
                                              CancellationToken cancel = {});
QCoro::Task<QStringList> fetchOpenAICompatibleModels(QUrl base, QString apiKey, CancellationToken cancel = {});
QCoro::Task<QStringList> fetchAnthropicModels(QUrl base, QString apiKey, CancellationToken cancel = {});
QCoro::Task<QStringList> fetchGoogleModels(QUrl base, QString apiKey, CancellationToken cancel = {});

// Sends once and returns the body of a 200 answer; any other status throws APIClientError::httpError.
QCoro::Task<QByteArray> getJSON(HttpRequest request, CancellationToken cancel = {});

// The message of a failed answer: its JSON "detail", else "message", else "error"."message" (texts
// only); else the body as UTF-8 text; "Unknown error" when it is not UTF-8.
QString readErrorBody(const QByteArray &body);

} // namespace CustomProviderAPIService
