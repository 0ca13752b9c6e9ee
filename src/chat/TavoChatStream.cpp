/*
 * Sends a chat turn to the Tavo service and feeds the answer to the typewriter. streamCompletion
 * sends the request with retries, then chooses by content type between consumeStream, which reads
 * line by line, and consumeDocument, which takes one whole JSON body; both throw when they end
 * without a usable answer. A status other than 200 becomes an error with the text readErrorBody
 * finds, unless the answer refuses tools, when the turn is sent again without them.
 */
#include "chat/TavoChatStream.h"

#include "core/APIClientError.h"
#include "core/Graphemes.h"
#include "providers/OpenAIStreamReader.h"
#include "providers/ProviderRequests.h"
#include "providers/ReplyTextFeed.h"
#include "providers/TavoAPIService.h"
#include "providers/ToolCallAccumulator.h"
#include "providers/TransientHTTPRetry.h"
#include "providers/TypewriterStreamController.h"
#include "stats/StatisticsTracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace TavoChatStream {

namespace {

constexpr int timeoutSeconds = 120;
// Given to each send, so the repeat without tools starts with a fresh five.
constexpr int maxAttempts = 5;

bool isLineStream(const QByteArray &contentType)
{
    // Looks for the type anywhere in the header, because parameters may follow it, as in
    // "text/event-stream; charset=utf-8".
    return contentType.contains("text/event-stream") || contentType.contains("application/x-ndjson");
}

// The text of a whole body; nothing when it is not UTF-8, also when its last character is cut off.
std::optional<QString> utf8(const QByteArray &bytes)
{
    // Stateless makes the decoder report an unfinished last character as an error instead of
    // keeping it for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in the conversion to QString. With `auto` here, hasError would be asked
    // before any byte had been decoded.
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

// The "message" of the first choice of a whole answer.
std::optional<QJsonObject> firstMessage(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonArray choices = document.object().value(QLatin1String("choices")).toArray();
    // A body that is not JSON gives an empty object and so no choices. One choice that is not an
    // object rejects the whole answer, though only the first is read.
    if (!document.isObject() || choices.isEmpty()
        || !std::all_of(choices.begin(), choices.end(), [](const QJsonValue &choice) { return choice.isObject(); }))
        return std::nullopt;
    const QJsonValue message = choices.first().toObject().value(QLatin1String("message"));
    return message.isObject() ? std::optional(message.toObject()) : std::nullopt;
}

} // namespace

QCoro::Task<void> streamCompletion(QString apiKey, QString modelId, QList<HistoryTurn> history,
                                   TypewriterStreamController &typewriter, std::optional<NativeToolConfig> nativeTools,
                                   CancellationToken cancel)
{
    const QJsonObject body = ProviderRequests::chatCompletionBody(modelId, history, nativeTools);
    HttpRequest request = ProviderRequests::jsonPost(TavoAPI::endpoint(QStringLiteral("chat/completions")), body, timeoutSeconds);
    request.request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());

    auto reply = co_await TransientHTTPRetry::send(request, maxAttempts, cancel);
    if (reply->status() != 200) {
        const HttpStream::BodyStart answer = co_await reply->readErrorAnswer();
        const QString message = readErrorBody(answer.bytes);
        // The repeat passes no tools, so this test cannot hold there and the recursion ends after
        // one step. `history` can be moved into it because the body of this request is already
        // built.
        if (nativeTools && ProviderRequests::refusesTools(reply->status(), message)) {
            // The model does not take tools: the same turn once more without them, and never a third time.
            co_await streamCompletion(apiKey, modelId, std::move(history), typewriter, std::nullopt, cancel);
            co_return;
        }
        // `answer.cut` goes along with the message, so the error carries whether the body was cut
        // short.
        throw APIClientError::httpError(reply->status(), message, answer.cut);
    }
    if (isLineStream(reply->header("Content-Type"))) {
        co_await consumeStream(*reply, typewriter, std::move(nativeTools));
    } else {
        const QByteArray document = co_await reply->readAll();
        consumeDocument(document, typewriter, nativeTools);
    }
}

QCoro::Task<void> consumeStream(HttpStream &body, TypewriterStreamController &typewriter,
                                std::optional<NativeToolConfig> nativeTools)
{
    // The reader writes into the feed's output, so the feed is created first and outlives it.
    ReplyTextFeed feed(typewriter);
    OpenAIStreamReader reader(feed.output(), std::move(nativeTools));
    // The result of handleLine is handed on to the feed, which lets the reader decide whether
    // reading continues.
    co_await feed.readLines(body, [&reader](QByteArrayView line) { return reader.handleLine(line); });
    // Asked only after the last line, when the reader has seen the whole answer.
    if (!reader.finish())
        throw APIClientError::emptyResponse();
}

void consumeDocument(const QByteArray &body, TypewriterStreamController &typewriter,
                     const std::optional<NativeToolConfig> &nativeTools)
{
    // Set by any of the three parts below, which are shown in a fixed order: reasoning, content,
    // tool calls. One of them is enough for the answer to count.
    bool shown = false;
    if (const std::optional<QJsonObject> message = firstMessage(body)) {
        const InPlaceJsonValue messageValue{QJsonValue(*message)};
        const std::optional<QString> reasoning = ProviderRequests::reasoningText(messageValue);
        if (reasoning && !reasoning->isEmpty()) {
            // The tags mark the reasoning off from the content that follows in the same text. The
            // count below is taken without them.
            typewriter.append(QStringLiteral("<think>") + *reasoning + QStringLiteral("</think>"));
            StatisticsTracker::shared().recordGeneratedCharacters(Graphemes::count(*reasoning));
            shown = true;
        }
        if (const auto content = ProviderRequests::textMember(messageValue, QLatin1StringView("content"));
            content && !content->isEmpty()) {
            ProviderRequests::show(typewriter, *content);
            shown = true;
        }
        const QJsonValue toolCalls = message->value(QLatin1String("tool_calls"));
        // Tool calls are read only when tools were offered, since their name map is needed to
        // write the blocks.
        if (nativeTools && toolCalls.isArray()) {
            ToolCallAccumulator calls;
            calls.ingestComplete(toolCalls.toArray());
            if (const auto blocks = calls.fencedBlocks(nativeTools->nameMap)) {
                typewriter.append(*blocks);
                shown = true;
            }
        }
    }
    // Also reached by well-formed JSON whose message has nothing in it. The error then carries the
    // body itself, and the fixed sentence only when the body is not UTF-8.
    if (!shown)
        throw APIClientError::unexpectedResponse(utf8(body).value_or(QStringLiteral("Unexpected response from Tavo API.")));
}

QString readErrorBody(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // `{"detail": "No such model"}` gives "No such model". A `detail` of another type, such as a
    // list, falls through to the whole body as text.
    if (const QJsonValue detail = document.object().value(QLatin1String("detail")); detail.isString())
        return detail.toString();
    return utf8(body).value_or(QStringLiteral("Unknown error"));
}

} // namespace TavoChatStream
