// The Models page: regrouping a 500-entry catalogue on a keystroke; the download sizes of 25 listed
// repositories looked up at once against a service that takes 100 ms for each; and the frames the page
// draws (software renderer, offscreen) while 25 results and their sizes land: each frame's wall time and the
// drawing thread's CPU time.

#include "QuickBench.h"
#include "ThreadCpuTime.h"
#include "local/LocalAIManager.h"
#include "local/ModelLibraryText.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestEnvironment.h"
#include "views/local/ModelLibraryModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int listed = 25;

void RegroupOnKeystroke(benchmark::State &state)
{
    static const char *makers[] = {"llama", "qwen", "gemma", "mistral", "phi", "deepseek", "granite", "olmo"};
    CuratedCatalog catalog;
    for (int c = 0; c < 12; ++c)
        catalog.categoryOrder.append(QStringLiteral("Category %1").arg(c));
    for (int i = 0; i < 500; ++i) {
        CuratedOllamaModel model;
        model.name = QStringLiteral("%1%2:%3b").arg(makers[i % 8]).arg(i / 8).arg(i % 70 + 1);
        model.blurb = QStringLiteral("A capable open model for chat, code and reasoning, number %1").arg(i);
        model.category = catalog.categoryOrder.at(i % 12);
        catalog.models.append(model);
    }
    const QStringList keystrokes{"l", "ll", "lla", "llam", "llama", "llama1", "llama", "llam", "q", "qw", "qwe", "", "code"};
    qsizetype next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(ModelLibraryText::groupCurated(catalog, keystrokes.at(next++ % keystrokes.size())));
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(RegroupOnKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

// Hugging Face on loopback: a search lists 25 repositories; each file list answers after 100 ms.
struct SlowHub {
    ScriptedHttpServer hub;
    ScopedEnvironment address{"OVRI_HUGGINGFACE_URL", hub.url().toString().toUtf8()};

    SlowHub()
    {
        QJsonArray results;
        for (int i = 0; i < listed; ++i) {
            const QString repo = QStringLiteral("org/model-%1-GGUF").arg(i);
            results.append(QJsonObject{{"id", repo}, {"downloads", 1000 * i}, {"likes", i}});
            ScriptedResponse tree = ScriptedResponse::json(
                200, QJsonDocument(QJsonArray{QJsonObject{{"type", "file"}, {"path", "m-Q4_K_M.gguf"}, {"size", qint64(4'000'000'000) + i}}})
                         .toJson(QJsonDocument::Compact));
            tree.headPause = std::chrono::milliseconds(100);
            hub.script("GET", "/api/models/" + repo + "/tree/main", {tree});
        }
        hub.script("GET", "/api/models", {ScriptedResponse::json(200, QJsonDocument(results).toJson(QJsonDocument::Compact))});
    }
};

// Runs the event loop until `done` holds (or 20 s pass).
void until(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
}

void SizeLookupsOf25Results(benchmark::State &state)
{
    const TestEnvironment environment;
    const std::unique_ptr<UserDefaults> defaults = environment.openDefaults();
    LocalAIManager manager(*defaults, environment.dataHome() + QStringLiteral("/Ovri"));
    SlowHub slow;
    for (auto _ : state) {
        ModelLibraryModel library(manager);
        library.setSearchText(QStringLiteral("model"));
        library.setSource(QStringLiteral("huggingFace"));
        until([&] { return library.hfResultList().size() == listed; });
        QElapsedTimer timer;
        timer.start();
        until([&] { return library.hfSizesFetching().isEmpty(); });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (library.hfSizes().size() != listed)
            state.SkipWithError("not every size arrived");
    }
}
BENCHMARK(SizeLookupsOf25Results)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void FramesWhile25ResultsLand(benchmark::State &state)
{
    const TestEnvironment environment; // the shared stores read and write here, never the user's folders
    QTemporaryDir bin;
    QFile::link(QStringLiteral(OVRI_SOURCE_DIR "/tests/local/fake_runner.py"), bin.path() + QStringLiteral("/llama-server"));
    const ScopedEnvironment path{"PATH", bin.path().toUtf8()};
    SlowHub slow;

    QQmlEngine engine;
    QuickBench::prepare(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Ovri\nModelLibraryView { width: 1000; height: 900 }", QUrl("qrc:/bench.qml"));
    QQuickWindow window;
    window.resize(1000, 900);
    auto *page = qobject_cast<QQuickItem *>(component.create());
    if (!page) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    page->setParentItem(window.contentItem());
    window.show();
    auto *library = page->property("library").value<ModelLibraryModel *>();

    // Each frame from its start to its swap, while a list and its sizes land: its wall time, and the CPU time
    // the drawing thread spent on it (on a busy machine the wall time also holds the time other work had).
    std::vector<double> frameMs;
    std::vector<double> frameCpuMs;
    bool measuring = false;
    QElapsedTimer frame;
    double frameCpuStart = 0;
    QObject::connect(&window, &QQuickWindow::beforeFrameBegin, &window, [&] {
        frame.start();
        frameCpuStart = threadCpuMilliseconds();
    }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (measuring && frame.isValid()) {
            frameMs.push_back(frame.nsecsElapsed() / 1e6);
            frameCpuMs.push_back(threadCpuMilliseconds() - frameCpuStart);
        }
    }, Qt::DirectConnection);
    // The Hugging Face section is shown first, so the frames measured are those of the results alone.
    library->setSource(QStringLiteral("huggingFace"));
    until([&] { return library->hfResultList().size() == listed && library->hfSizesFetching().isEmpty(); });
    int round = 0;
    for (auto _ : state) {
        library->chooseFormat(QStringLiteral("mlx")); // empties the list: each round lands a fresh one
        library->chooseFormat(QStringLiteral("gguf"));
        until([] { return true; });
        measuring = true;
        library->setSearchText(QStringLiteral("model %1").arg(round++));
        until([&] { return library->hfResultList().size() == listed && library->hfSizesFetching().isEmpty(); });
        until([] { return true; });
        measuring = false;
    }
    if (frameMs.empty()) {
        state.SkipWithError("no frame was drawn");
        return;
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["frames"] = double(frameMs.size());
    state.counters["median_ms"] = frameMs.at(frameMs.size() / 2);
    state.counters["p95_ms"] = frameMs.at(std::min(frameMs.size() - 1, frameMs.size() * 95 / 100));
    state.counters["max_ms"] = frameMs.back();
    state.counters["max_cpu_ms"] = *std::max_element(frameCpuMs.begin(), frameCpuMs.end());
}
BENCHMARK(FramesWhile25ResultsLand)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
