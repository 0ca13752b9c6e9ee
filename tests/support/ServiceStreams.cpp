#include "support/ServiceStreams.h"

#include "providers/CustomProviderAPIService.h"
#include "providers/TypewriterStreamController.h"
#include "stats/StatisticsTracker.h"
#include "support/TaskRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

ServiceStream openAIStream(const QStringList &deltas)
{
    ServiceStream stream;
    const auto chunk = [&](const QJsonObject &delta, const QJsonValue &finishReason) {
        const QJsonObject choice{{"index", 0}, {"delta", delta}, {"logprobs", QJsonValue()}, {"finish_reason", finishReason}};
        stream.body += "data: "
                       + compact({{"id", "chatcmpl-9x3bEnchStreamReply0001"}, {"object", "chat.completion.chunk"},
                                  {"created", 1767225600}, {"model", "bench-model"}, {"service_tier", "default"},
                                  {"system_fingerprint", "fp_bench01"}, {"choices", QJsonArray{choice}}})
                       + "\n\n";
        ++stream.events;
    };
    chunk({{"role", "assistant"}, {"content", ""}, {"refusal", QJsonValue()}}, QJsonValue());
    for (const QString &delta : deltas)
        chunk({{"content", delta}}, QJsonValue());
    chunk({}, "stop");
    stream.body += "data: [DONE]\n\n";
    return stream;
}

ServiceStream anthropicStream(const QStringList &deltas)
{
    ServiceStream stream;
    const auto event = [&](const char *type, const QJsonObject &data) {
        stream.body += QByteArray("event: ") + type + "\ndata: " + compact(data) + "\n\n";
        ++stream.events;
    };
    event("message_start",
          {{"type", "message_start"},
           {"message", QJsonObject{{"id", "msg_01BenchStreamReply"}, {"type", "message"}, {"role", "assistant"},
                                   {"model", "bench-model"}, {"content", QJsonArray()}, {"stop_reason", QJsonValue()},
                                   {"stop_sequence", QJsonValue()},
                                   {"usage", QJsonObject{{"input_tokens", 25}, {"output_tokens", 1}}}}}});
    event("content_block_start",
          {{"type", "content_block_start"}, {"index", 0}, {"content_block", QJsonObject{{"type", "text"}, {"text", ""}}}});
    stream.body += "event: ping\ndata: {\"type\": \"ping\"}\n\n";
    for (const QString &delta : deltas)
        event("content_block_delta", {{"type", "content_block_delta"}, {"index", 0},
                                      {"delta", QJsonObject{{"type", "text_delta"}, {"text", delta}}}});
    event("content_block_stop", {{"type", "content_block_stop"}, {"index", 0}});
    event("message_delta", {{"type", "message_delta"},
                            {"delta", QJsonObject{{"stop_reason", "end_turn"}, {"stop_sequence", QJsonValue()}}},
                            {"usage", QJsonObject{{"output_tokens", int(deltas.size())}}}});
    event("message_stop", {{"type", "message_stop"}});
    return stream;
}

// Gemini ends its events with CR LF pairs.
ServiceStream geminiStream(const QStringList &deltas)
{
    ServiceStream stream;
    const auto event = [&](const QJsonObject &candidate, const QJsonObject &usage) {
        stream.body += "data: "
                       + compact({{"candidates", QJsonArray{candidate}}, {"usageMetadata", usage},
                                  {"modelVersion", "bench-model"}, {"responseId", "bEnchStreamReply01"}})
                       + "\r\n\r\n";
        ++stream.events;
    };
    const QJsonObject usage{{"promptTokenCount", 25}, {"totalTokenCount", 25}};
    for (const QString &delta : deltas) {
        const QJsonObject content{{"parts", QJsonArray{QJsonObject{{"text", delta}}}}, {"role", "model"}};
        event({{"content", content}, {"index", 0}}, usage);
    }
    const QJsonObject last{{"parts", QJsonArray{QJsonObject{{"text", ""}}}}, {"role", "model"}};
    event({{"content", last}, {"finishReason", "STOP"}, {"index", 0}},
          {{"promptTokenCount", 25}, {"candidatesTokenCount", int(deltas.size())},
           {"totalTokenCount", 25 + int(deltas.size())}});
    return stream;
}

} // namespace

QString streamFormatName(StreamFormat format)
{
    switch (format) {
    case StreamFormat::openAI:
        return QStringLiteral("openai");
    case StreamFormat::anthropic:
        return QStringLiteral("anthropic");
    case StreamFormat::gemini:
        return QStringLiteral("gemini");
    }
    return {};
}

QStringList longReplyDeltas(int count)
{
    static const QStringList words{"the", " model", " answer", ",", " and", " é", " stream", "\n\n", " `code`",
                                   " über", " 数据", " 👍", " of", " a", ".", " which", " is", " to", "\n- ", " in"};
    QRandomGenerator random(7);
    QStringList deltas;
    deltas.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (random.bounded(40) == 0) {
            QString longer;
            const int pieces = 10 + random.bounded(300);
            for (int w = 0; w < pieces; ++w)
                longer += words[random.bounded(words.size())];
            deltas << longer;
        } else {
            QString delta = words[random.bounded(words.size())];
            if (random.bounded(2) == 0)
                delta += words[random.bounded(words.size())];
            deltas << delta;
        }
    }
    return deltas;
}

ServiceStream serviceStream(StreamFormat format, const QStringList &deltas)
{
    switch (format) {
    case StreamFormat::openAI:
        return openAIStream(deltas);
    case StreamFormat::anthropic:
        return anthropicStream(deltas);
    case StreamFormat::gemini:
        return geminiStream(deltas);
    }
    return {};
}

QString serviceStreamPath(StreamFormat format)
{
    switch (format) {
    case StreamFormat::openAI:
        return QStringLiteral("/v1/chat/completions");
    case StreamFormat::anthropic:
        return QStringLiteral("/v1/messages");
    case StreamFormat::gemini:
        return QStringLiteral("/v1beta/models/bench-model:streamGenerateContent");
    }
    return {};
}

void readThroughApplication(StreamFormat format, const QUrl &root)
{
    const QList<HistoryTurn> history{{"user", "Hello", {}}};
    const QString model = QStringLiteral("bench-model");
    StatisticsTracker::shared().setCurrentGeneratingModel(model);
    TypewriterStreamController typewriter(false, [](const QString &) {});
    switch (format) {
    case StreamFormat::openAI:
        TaskRunner::run(CustomProviderAPIService::streamOpenAICompatible(QUrl(root.toString() + "/v1"), "sk-bench",
                                                                         model, history, typewriter, std::nullopt));
        break;
    case StreamFormat::anthropic:
        TaskRunner::run(CustomProviderAPIService::streamAnthropicMessages(QUrl(root.toString() + "/v1"),
                                                                          "sk-ant-bench", model, history, typewriter));
        break;
    case StreamFormat::gemini:
        TaskRunner::run(CustomProviderAPIService::streamGoogleGemini(QUrl(root.toString() + "/v1beta"), "gm-bench",
                                                                     model, history, typewriter));
        break;
    }
    typewriter.cancel();
    StatisticsTracker::shared().setCurrentGeneratingModel(QString());
}
