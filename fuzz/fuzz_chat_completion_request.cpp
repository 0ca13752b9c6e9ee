// Feeds arbitrary bodies to the local API server's chat-completions request decoder, checking what holds for
// any input: a taken request names a model and holds at least one turn, and writing it out again as a request
// body and decoding that gives the same request.

#include "server/ChatCompletionRequest.h"
#include "FuzzPromise.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray encoded(const ChatCompletionRequest::Request &request)
{
    QJsonArray messages;
    for (const HistoryTurn &turn : request.turns)
        messages.append(turn.openAICompatibleJSON());
    return QJsonDocument(QJsonObject{{"model", request.model}, {"messages", messages}, {"stream", request.stream}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto decoded = ChatCompletionRequest::decode(body);
    if (const auto *message = std::get_if<QString>(&decoded)) {
        require(!message->isEmpty(), "a refusal without a message");
        return 0;
    }
    const auto &request = std::get<ChatCompletionRequest::Request>(decoded);
    require(!request.model.isEmpty(), "a request without a model");
    require(!request.turns.isEmpty(), "a request without a turn");
    const auto again = ChatCompletionRequest::decode(encoded(request));
    require(std::holds_alternative<ChatCompletionRequest::Request>(again)
                && std::get<ChatCompletionRequest::Request>(again) == request,
            "decode, encode, decode differs");
    return 0;
}
