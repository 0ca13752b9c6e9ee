// Our streaming clients against the official npm clients (tests/peers), reading the same reply from the
// same loopback server: events per second, and ours over theirs. Each iteration reads with ours, then
// with theirs, so both meet the same load of a busy machine. Ours is the whole path of a send: request,
// HTTP, lines, JSON, the reveal typewriter and the statistics. Theirs is a node process that reads the
// stream once to warm up, then `readsPerRound` times, timed by itself, adding every delta to the reply.

#include "BenchMain.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/TypewriterStreamController.h"
#include "support/ScriptedServerThread.h"
#include "support/TaskRunner.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <variant>

namespace {

constexpr int deltaCount = 40000;
constexpr int readsPerRound = 3;

enum class Format { openAI, anthropic };

// A long reply as services stream it: mostly a word or two per delta, every few dozen deltas a longer
// one (a line of code, a sentence, a paragraph), now and then text beyond ASCII.
QStringList replyDeltas()
{
    static const QStringList words{"the", " model", " answer", ",", " and", " é", " stream", "\n\n", " `code`",
                                   " über", " 数据", " 👍", " of", " a", ".", " which", " is", " to", "\n- ", " in"};
    QRandomGenerator random(7);
    QStringList deltas;
    for (int i = 0; i < deltaCount; ++i) {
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

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

struct PeerStream {
    QByteArray body;
    int events = 0; // the events an official client hands out (no pings, no end marker)
};

PeerStream openAIStream()
{
    PeerStream stream;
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
    for (const QString &delta : replyDeltas())
        chunk({{"content", delta}}, QJsonValue());
    chunk({}, "stop");
    stream.body += "data: [DONE]\n\n";
    return stream;
}

PeerStream anthropicStream()
{
    PeerStream stream;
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
    for (const QString &delta : replyDeltas())
        event("content_block_delta", {{"type", "content_block_delta"}, {"index", 0},
                                      {"delta", QJsonObject{{"type", "text_delta"}, {"text", delta}}}});
    event("content_block_stop", {{"type", "content_block_stop"}, {"index", 0}});
    event("message_delta", {{"type", "message_delta"},
                            {"delta", QJsonObject{{"stop_reason", "end_turn"}, {"stop_sequence", QJsonValue()}}},
                            {"usage", QJsonObject{{"output_tokens", deltaCount}}}});
    event("message_stop", {{"type", "message_stop"}});
    return stream;
}

// Seconds our client takes to read the stream `readsPerRound` times.
double oursSeconds(Format format, const QUrl &base)
{
    const QList<HistoryTurn> history{{"user", "Hello", {}}};
    QElapsedTimer timer;
    timer.start();
    for (int read = 0; read < readsPerRound; ++read) {
        TypewriterStreamController typewriter(false, [](const QString &) {});
        if (format == Format::openAI)
            TaskRunner::run(CustomProviderAPIService::streamOpenAICompatible(base, "sk-bench", "bench-model", history,
                                                                             typewriter, std::nullopt));
        else
            TaskRunner::run(CustomProviderAPIService::streamAnthropicMessages(base, "sk-ant-bench", "bench-model", history,
                                                                              typewriter));
        typewriter.cancel();
    }
    return timer.nsecsElapsed() / 1e9;
}

// Events per second of the official client, or an error text.
std::variant<double, QString> officialEventsPerSecond(Format format, const QUrl &root, int events)
{
    const QString peers = QStringLiteral(OVRI_SOURCE_DIR "/tests/peers");
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty() || !QDir(peers + "/node_modules").exists())
        return QStringLiteral("node or tests/peers/node_modules is missing: run scripts/setup");
    QProcess process;
    process.start(node, {peers + "/stream-throughput.mjs", format == Format::openAI ? "openai" : "anthropic",
                         root.toString(), QString::number(events), QString::number(readsPerRound)});
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return QStringLiteral("the official client failed: ") + QString::fromUtf8(process.readAllStandardError());
    return process.readAllStandardOutput().trimmed().toDouble();
}

void OursAgainstOfficialClient(benchmark::State &state, Format format)
{
    const PeerStream stream = format == Format::openAI ? openAIStream() : anthropicStream();
    const ScriptedServerThread server([&](ScriptedHttpServer &s) {
        s.script("POST", format == Format::openAI ? "/v1/chat/completions" : "/v1/messages",
                 {ScriptedResponse::eventStream(stream.body)});
    });
    const double eventsPerRound = double(stream.events) * readsPerRound;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double seconds = oursSeconds(format, server.url("/v1"));
        state.SetIterationTime(seconds);
        ours += seconds;
        const auto official = officialEventsPerSecond(format, server.url(), stream.events);
        if (const QString *error = std::get_if<QString>(&official)) {
            state.SkipWithError(qPrintable(*error));
            return;
        }
        theirs += eventsPerRound / std::get<double>(official);
    }
    const double rounds = double(state.iterations());
    state.counters["stream_MB"] = double(stream.body.size()) / 1e6;
    state.counters["ours_events_per_s"] = eventsPerRound * rounds / ours;
    state.counters["official_events_per_s"] = eventsPerRound * rounds / theirs;
    state.counters["ours_over_official"] = theirs / ours;
}
BENCHMARK_CAPTURE(OursAgainstOfficialClient, openai_format, Format::openAI)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursAgainstOfficialClient, anthropic_format, Format::anthropic)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
