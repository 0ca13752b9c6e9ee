// Reading streamed replies: how fast the event-stream reader and the JSON decoding of the events go, and
// whether the work per event stays the same as a reply grows long.
#include "BenchMain.h"
#include "providers/OpenAIStreamReader.h"
#include "providers/ReplyTextFeed.h"
#include "providers/StreamEventJson.h"
#include "providers/StreamLineReader.h"
#include "providers/TypewriterStreamController.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// One OpenAI-style content event of a streamed reply, as a provider sends it (about 230 bytes).
QByteArray contentEvent(int n)
{
    const QJsonObject delta{{"content", QStringLiteral("word%1 é ").arg(n % 1000)}};
    const QJsonObject chunk{{"id", "chatcmpl-bench"}, {"object", "chat.completion.chunk"}, {"created", 1700000000},
                            {"model", "bench-model"},
                            {"choices", QJsonArray{QJsonObject{{"index", 0}, {"delta", delta}, {"finish_reason", QJsonValue()}}}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

QByteArray eventStream(int events)
{
    QByteArray body;
    for (int n = 0; n < events; ++n)
        body += contentEvent(n);
    return body;
}

// The line reader and the JSON decoding of every event, fed in network-sized pieces.
void EventStreamDecoding(benchmark::State &state)
{
    const QByteArray body = eventStream(20000);
    const qsizetype pieceSize = state.range(0);
    qint64 characters = 0;
    for (auto _ : state) {
        StreamLineReader reader;
        for (qsizetype at = 0; at < body.size(); at += pieceSize) {
            reader.feed(body.mid(at, pieceSize));
            while (const auto line = reader.nextLine()) {
                if (const auto event = ProviderRequests::eventObject(*line)) {
                    const InPlaceJsonValue delta = event->root()[QLatin1StringView("choices")].at(0)[QLatin1StringView("delta")];
                    characters += delta[QLatin1StringView("content")].string().value_or(QString()).size();
                }
            }
        }
    }
    benchmark::DoNotOptimize(characters);
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(EventStreamDecoding)->Arg(1500)->Arg(16384)->Unit(benchmark::kMillisecond);

// The whole client-side work of one event (line, JSON, reasoning bridge, tool-call accumulator,
// typewriter append, statistics call) once the reply already holds `state.range(0)` characters.
void PerEventCostAtReplyLength(benchmark::State &state)
{
    constexpr int eventsPerRound = 2000;
    const QByteArray body = eventStream(eventsPerRound);
    const QString earlierReply(state.range(0), QLatin1Char('x'));
    for (auto _ : state) {
        state.PauseTiming();
        TypewriterStreamController typewriter(false, [](const QString &) {});
        typewriter.append(earlierReply);
        ReplyTextFeed feed(typewriter);
        OpenAIStreamReader reader(feed.output(), std::nullopt);
        StreamLineReader lines;
        state.ResumeTiming();
        for (qsizetype at = 0; at < body.size(); at += 1500) {
            lines.feed(body.mid(at, 1500));
            while (const auto line = lines.nextLine())
                reader.handleLine(*line);
        }
    }
    // Seconds per event.
    state.counters["per_event"] = benchmark::Counter(eventsPerRound, benchmark::Counter::kIsIterationInvariantRate
                                                                         | benchmark::Counter::kInvert);
}
BENCHMARK(PerEventCostAtReplyLength)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
