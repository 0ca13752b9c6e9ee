// The work behind the settings pages: the model-fit estimate, one tick of the hardware page, and the
// export and import of every chat (1,000 chats of 200 messages) from the privacy page while the main
// thread's event loop runs, with the longest stall of that thread meanwhile.
// Targets: 500 estimates ≤ 5 ms; a hardware tick ≤ 1 ms; export ≤ 1.5 s and import ≤ 2 s, neither stalling
// the main thread for more than 50 ms at a time.
#include "BenchMain.h"
#include "app/ChatViewModel.h"
#include "local/CPULoadSampler.h"
#include "local/ModelFitEstimator.h"
#include "local/SystemSpecs.h"
#include "platform/UserDefaults.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

QList<Conversation> chats(int count, int messagesEach)
{
    QList<Conversation> list;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    for (int c = 0; c < count; ++c) {
        Conversation chat{.id = QUuid::createUuid(), .title = QStringLiteral("Chat %1").arg(c),
                          .createdAt = start.addSecs(c), .updatedAt = start.addSecs(c + 60)};
        for (int m = 0; m < messagesEach; ++m) {
            chat.messages.append(ChatMessage{
                .content = m % 2 ? QStringLiteral("Here is the answer to question %1, with `code` and a list:\n- one\n- two").arg(m)
                                 : QStringLiteral("How would I do step %1 of the plan?").arg(m),
                .isUser = m % 2 == 0,
                .timestamp = start.addSecs(c + m)});
        }
        list.append(chat);
    }
    return list;
}

// Runs `task` on the event loop and reports its wall time and the main thread's longest stall.
template <typename T>
void timeWithStalls(benchmark::State &state, QCoro::Task<T> task)
{
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    ticker.start();
    TaskRunner::run(std::move(task), std::chrono::minutes(5));
    const double wallMs = double(wall.elapsed());
    ticker.stop();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    state.SetIterationTime(wallMs / 1e3);
    state.counters["main_thread_longest_stall_ms"] = double(std::max<qint64>(0, longestGap - 10));
}

void Assess500(benchmark::State &state)
{
    const ModelFitEstimator::Machine machine = ModelFitEstimator::thisMachine();
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            const qint64 size = 500'000'000LL + qint64(i) * 97'000'000LL;
            benchmark::DoNotOptimize(ModelFitEstimator::assess(size, LocalBackend::ollama, machine));
        }
    }
}
BENCHMARK(Assess500)->Unit(benchmark::kMillisecond);

// The estimate as the model library calls it: each call reads this computer's figures afresh.
void Assess500ReadingTheSystem(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            benchmark::DoNotOptimize(ModelFitEstimator::assess(4'700'000'000LL + i, LocalBackend::ollama));
    }
}
BENCHMARK(Assess500ReadingTheSystem)->Unit(benchmark::kMillisecond);

void HardwareTick(benchmark::State &state)
{
    CPULoadSampler sampler;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampler.sample());
        benchmark::DoNotOptimize(SystemSpecs::availableMemory());
    }
}
BENCHMARK(HardwareTick)->Unit(benchmark::kMicrosecond);

struct ChatStore {
    QTemporaryDir config, data, files;
    UserDefaults defaults{config.path()};
    ChatViewModel viewModel{defaults, data.path()};
    QString file = files.filePath(QStringLiteral("Ovri Chats.json"));

    ChatStore() { viewModel.waitForConversationsLoaded(); }
};

void Export1000Chats(benchmark::State &state)
{
    ChatStore store;
    store.viewModel.setConversations(chats(1000, 200));
    for (auto _ : state) {
        auto task = [&]() -> QCoro::Task<void> {
            const auto failure = co_await store.viewModel.exportAllConversations(store.file);
            if (failure)
                qFatal("export failed: %s", qPrintable(*failure));
        };
        timeWithStalls(state, task());
    }
}
BENCHMARK(Export1000Chats)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void Import1000Chats(benchmark::State &state)
{
    ChatStore source;
    source.viewModel.setConversations(chats(1000, 200));
    TaskRunner::run(source.viewModel.exportAllConversations(source.file));
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<ChatStore>();
        state.ResumeTiming();
        auto task = [&]() -> QCoro::Task<void> {
            const ChatsFile::ImportResult result = co_await target->viewModel.importConversations(source.file);
            if (result.added != 1000)
                qFatal("imported %d chats", result.added);
        };
        timeWithStalls(state, task());
        state.PauseTiming();
        target->viewModel.waitForPendingWrites();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Import1000Chats)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The view model also reaches the shared stores: keep them in a scratch place.
    return runBenchmarks<QCoreApplication, TestEnvironment>(argc, argv);
}
