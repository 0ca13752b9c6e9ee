// Loading a heavy year of statistics: 1,000,000 stored token records, as a version that kept one record
// per streamed piece wrote them (replies of 504 pieces of one token, 25 ms apart, four models taking
// turns, spread over a year), beside 2,000 prompts. Reports the time from creating the tracker until the
// records have arrived (the reading runs on a worker), the CPU time the process spent on it, and resident
// memory: its peak while loading, and after loading, with the heap in use.
// Targets: at most 1 s on the worker and at most 150 MB.
#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "ThreadCpuTime.h"
#include "platform/ProcessMemory.h"
#include "platform/UserDefaults.h"
#include "stats/StatisticsTracker.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype storedRecords = 1'000'000;
constexpr qsizetype piecesPerReply = 504;
const QStringList models{"gpt-5.5", "claude-sonnet-4.5", "llama3.2", "qwen3:8b"};

// Seconds since 2001-01-01 of 2026-01-01.
constexpr double yearStart = 788918400.0;

QByteArray uuidText()
{
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
}

QByteArray heavyYearOfTokenRecords()
{
    const qsizetype replies = storedRecords / piecesPerReply + 1;
    const double secondsBetweenReplies = 365.0 * 86400.0 / double(replies);
    QByteArray text;
    text.reserve(storedRecords * 100);
    text += '[';
    for (qsizetype i = 0; i < storedRecords; ++i) {
        const qsizetype reply = i / piecesPerReply;
        const double date = yearStart + double(reply) * secondsBetweenReplies + double(i % piecesPerReply) * 0.025;
        if (i > 0)
            text += ',';
        text += "{\"id\":\"" + uuidText() + "\",\"date\":" + QByteArray::number(date, 'f', 3) + ",\"modelId\":\""
                + models[reply % models.size()].toUtf8() + "\",\"tokens\":1}";
    }
    text += ']';
    return text;
}

QByteArray promptRecords(qsizetype count)
{
    QByteArray text("[");
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += "{\"id\":\"" + uuidText() + "\",\"date\":" + QByteArray::number(yearStart + double(i) * 15768.0, 'f', 3)
                + ",\"modelId\":\"" + models[i % models.size()].toUtf8() + "\"}";
    }
    return text + ']';
}

void LoadHeavyYear(benchmark::State &state)
{
    TestEnvironment environment;
    {
        auto defaults = environment.openDefaults();
        defaults->setData(StatisticsTracker::tokenEventKey, heavyYearOfTokenRecords());
        defaults->setData(StatisticsTracker::eventsKey, promptRecords(2000));
    } // written and gone from memory: the tracker reads them from disk
    for (auto _ : state) {
        auto defaults = environment.openDefaults();
        const double residentBefore = residentMegabytes();
        resetPeakResidentMemory();
        const double cpuBefore = processCpuMilliseconds();
        QElapsedTimer loading;
        loading.start();
        StatisticsTracker tracker(*defaults, environment.dataHome());
        tracker.waitUntilLoaded();
        const double loadingMs = double(loading.nsecsElapsed()) / 1e6;
        state.counters["worker_ms"] = loadingMs;
        state.counters["cpu_ms"] = processCpuMilliseconds() - cpuBefore;
        state.counters["rss_before_MB"] = residentBefore;
        state.counters["rss_peak_MB"] = peakResidentMegabytes();
        state.counters["rss_after_MB"] = residentMegabytes();
        state.counters["heap_after_MB"] = heapInUseMegabytes();
        state.counters["tokens"] = double(tracker.tokenTotal(QDateTime::fromSecsSinceEpoch(0), tracker.now().addYears(1)));
    }
}
BENCHMARK(LoadHeavyYear)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    ProcessMemory::returnLargeBlocksWhenFreed(); // as the application's first step does
    return runBenchmarks<QCoreApplication, TestEnvironment>(argc, argv);
}
