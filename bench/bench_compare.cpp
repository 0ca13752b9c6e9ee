// The comparison engine reading three streamed replies at once from a loopback server, each 100,000
// deltas of 1 to 4 characters: the engine's time for the whole run (requests, lines, JSON, appending to
// the slots and telling the views once per frame), the server on a thread of its own.

#include "BenchMain.h"
#include "chat/CompareViewModel.h"
#include "support/ScriptedServerThread.h"
#include "support/TaskRunner.h"
#include "support/TavoServiceOnLoopback.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {

constexpr int deltaCount = 100000;

QByteArray replyStream()
{
    static const char letters[] = "abcdefghij klmnopqrstuvwxyz,.";
    QRandomGenerator random(11);
    QByteArray body;
    for (int i = 0; i < deltaCount; ++i) {
        QByteArray delta;
        const int length = 1 + random.bounded(4);
        for (int c = 0; c < length; ++c)
            delta += letters[random.bounded(int(sizeof letters) - 1)];
        body += R"(data: {"id":"c","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":")" + delta
            + R"("},"finish_reason":null}]})" "\n\n";
    }
    return body + "data: [DONE]\n\n";
}

void ThreeSlotsOfHundredThousandDeltas(benchmark::State &state)
{
    const QByteArray body = replyStream();
    const ScriptedServerThread server([&](ScriptedHttpServer &s) {
        s.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(body, 64 * 1024)});
    });
    const TavoServiceOnLoopback onLoopback(server.url("/v1"));
    for (auto _ : state) {
        CompareViewModel comparison;
        for (const char *model : {"a", "b", "c"})
            comparison.addSlot(QString::fromLatin1(model));
        comparison.setPrompt("Hi");
        QElapsedTimer timer;
        timer.start();
        TaskRunner::run(comparison.run("key"), std::chrono::minutes(5));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (comparison.slotAt(0)->isError())
            state.SkipWithError(qPrintable(comparison.slotAt(0)->errorText()));
    }
    state.counters["deltas_per_slot"] = deltaCount;
}
BENCHMARK(ThreeSlotsOfHundredThousandDeltas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
