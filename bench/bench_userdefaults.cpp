// What storing a large settings value costs: the caller's share (the main thread in the application) and
// the time until the value is durable on disk.
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;

// A scratch domain beside the benchmark program, on a real disk (/tmp may be memory, where syncing is free).
QString scratchTemplate()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path()
           + QStringLiteral("/userdefaults-bench-XXXXXX");
}

// Already-encoded JSON of about 10 MB, different in every round so nothing is shared with the last one.
QByteArray largeJson(int round)
{
    QByteArray json(tenMegabytes, 'x');
    json[0] = '"';
    json[1] = char('a' + round % 26);
    json[json.size() - 1] = '"';
    return json;
}

void SetTenMegabyteValue(benchmark::State &state)
{
    QTemporaryDir dir(scratchTemplate());
    UserDefaults defaults(dir.path());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray json = largeJson(round++);
        state.ResumeTiming();
        defaults.setData(QStringLiteral("tavo_conversations"), json);
        state.PauseTiming();
        defaults.flush();
        state.ResumeTiming();
    }
}
BENCHMARK(SetTenMegabyteValue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void DurableTenMegabyteWrite(benchmark::State &state)
{
    QTemporaryDir dir(scratchTemplate());
    UserDefaults defaults(dir.path());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray json = largeJson(round++);
        state.ResumeTiming();
        defaults.setData(QStringLiteral("tavo_conversations"), json);
        defaults.flush();
    }
}
BENCHMARK(DurableTenMegabyteWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
} // namespace

BENCHMARK_MAIN();
