// What computer control pays for its two heaviest everyday calls: a shell command that prints 200 MB (the
// runner reads it all while it runs and keeps only the first 12,000 characters), and listing a folder of
// 100,000 entries (all are read and sorted, 500 are described). Also the admin-program check of a long line.
#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "computer/DesktopFileTools.h"
#include "computer/ShellRunner.h"
#include "support/TaskRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void ShellCommandPrinting200MB(benchmark::State &state)
{
    const QJsonObject arguments{{"command", "yes | head -c 200M"}};
    double growthMB = 0;
    for (auto _ : state) {
        resetPeakResidentMemory();
        const double before = residentMegabytes();
        const DesktopResult result = TaskRunner::run(ShellRunner::run(arguments), std::chrono::seconds(120));
        growthMB = std::max(growthMB, peakResidentMegabytes() - before);
        if (result.isError || !result.text.endsWith("k characters)"))
            state.SkipWithError(qPrintable(result.text.left(200)));
    }
    state.counters["peak_memory_growth_MB"] = growthMB;
}
BENCHMARK(ShellCommandPrinting200MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void ListingAFolderOf100000Entries(benchmark::State &state)
{
    QTemporaryDir folder;
    for (int i = 0; i < 100'000; ++i) {
        QFile file(folder.filePath(QStringLiteral("entry-%1.txt").arg(i)));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("could not create the entries");
            return;
        }
    }
    const QJsonObject arguments{{"path", folder.path()}};
    for (auto _ : state) {
        const DesktopResult result = DesktopFileTools::listDirectory(arguments);
        if (!result.text.endsWith("…and 99500 more"))
            state.SkipWithError(qPrintable(result.text.left(200)));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(ListingAFolderOf100000Entries)->Unit(benchmark::kMillisecond);

// The admin-program check of a long shell line: chains of 4,000 and 36,000 evals (the check reads them in
// one pass), the time and the memory it takes.
void AdminCheckOfAnEvalChain(benchmark::State &state)
{
    const QString command = QStringLiteral("eval ").repeated(state.range(0)) + QStringLiteral("'sudo ls'");
    double growthMB = 0;
    for (auto _ : state) {
        resetPeakResidentMemory();
        const double before = residentMegabytes();
        if (!ShellRunner::mentionsSudo(command))
            state.SkipWithError("the chain was not refused");
        growthMB = std::max(growthMB, peakResidentMegabytes() - before);
    }
    state.counters["peak_memory_growth_MB"] = growthMB;
}
BENCHMARK(AdminCheckOfAnEvalChain)->Arg(4000)->Arg(36000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
