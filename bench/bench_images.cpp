// A picture of 12 MB answered as 16 MB of base64 (the size a large generated picture reaches): how long
// parsing and decoding it takes on the worker, and the whole request through Ollama's back end against a
// loopback server on its own thread, with the longest time the interface thread went without running its
// events meanwhile (it must stay responsive while the picture is read).

#include "BenchMain.h"
#include "images/ImageRequests.h"
#include "images/OllamaImageFormat.h"
#include "support/ScriptedServerThread.h"
#include "support/TaskRunner.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

namespace {

const QByteArray &answerBody()
{
    static const QByteArray body = [] {
        QByteArray picture(12 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator random(11);
        random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
        return R"({"model":"x/flux","created_at":"2026-01-01T00:00:00Z","image":")" + picture.toBase64()
            + R"(","done":true})";
    }();
    return body;
}

void BM_ReadSixteenMegabyteAnswer(benchmark::State &state)
{
    const QByteArray &body = answerBody();
    const ImageRequests::PictureReader read = [](const QJsonObject &answer) -> std::optional<ImageRequests::FoundPicture> {
        auto bytes = ImageRequests::strictBase64(answer.value(QLatin1String("image")));
        return bytes ? std::optional(ImageRequests::FoundPicture{*bytes, std::nullopt}) : std::nullopt;
    };
    for (auto _ : state) {
        const auto found = ImageRequests::readAnswer(body, read);
        if (!found || found->data.size() != 12 * 1024 * 1024)
            state.SkipWithError("the picture was not read");
        benchmark::DoNotOptimize(found);
    }
    state.counters["base64 MB"] = double(body.size()) / (1024 * 1024);
}
BENCHMARK(BM_ReadSixteenMegabyteAnswer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_OllamaPictureOfSixteenMegabytes(benchmark::State &state)
{
    ScriptedServerThread server([](ScriptedHttpServer &s) {
        ScriptedResponse answer = ScriptedResponse::json(200, answerBody());
        s.script("POST", "/api/generate", {answer});
    });
    qputenv("OVRI_OLLAMA_PORT", QByteArray::number(server.url().port()));
    double longestStallMs = 0;
    for (auto _ : state) {
        // A timer that should fire every 2 ms: the longest gap between its ticks is the longest stall.
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        ticks.setInterval(2);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticks.start();
        const GeneratedImageResult result = TaskRunner::run(OllamaImageFormat::generate("x/flux", "a picture"));
        if (result.data.size() != 12 * 1024 * 1024)
            state.SkipWithError("the picture was not read");
    }
    state.counters["longest interface stall ms"] = longestStallMs;
    qunsetenv("OVRI_OLLAMA_PORT");
}
BENCHMARK(BM_OllamaPictureOfSixteenMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
