// What importing a large export of chats costs: a file of about 200 MB of realistic chats is imported into an
// empty store while the main thread's event loop runs, as it does under the window. Reported: the whole
// import until the chats are shown (wall time), the main thread's CPU time and its longest stall meanwhile,
// and the peak memory of the process from the start of the import until the store has written the chats.
// Target: the main thread never stalls long enough to drop frames (well under 100 ms).
#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "ThreadCpuTime.h"
#include "app/ChatViewModel.h"
#include "app/ChatsFile.h"
#include "platform/UserDefaults.h"
#include "support/RealisticChats.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// The export file, made once; the chats it was made from are gone before anything is measured.
struct ExportFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("chats.json"));
    qint64 bytes = 0;

    ExportFile()
    {
        // About 1.3 × 24 KB of stored JSON per chat; the export's indentation and text dates add to that.
        const QByteArray json = ChatsFile::encode(RealisticChats::make(4850, 24 * 1024));
        bytes = json.size();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
            qFatal("could not write the export file");
    }
};

const ExportFile &exportFile()
{
    static const ExportFile file;
    return file;
}

// The worker's part alone: reading and decoding the file, with the peak memory it takes.
void ReadAndDecode200MB(benchmark::State &state)
{
    const ExportFile &file = exportFile();
    for (auto _ : state) {
        resetPeakResidentMemory();
        const auto decoded = ChatsFile::read(file.path);
        state.counters["peak_memory_MB"] = peakResidentMegabytes();
        benchmark::DoNotOptimize(decoded.index());
    }
}
BENCHMARK(ReadAndDecode200MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void Import200MB(benchmark::State &state)
{
    const ExportFile &file = exportFile();
    for (auto _ : state) {
        QTemporaryDir config, data;
        UserDefaults defaults(config.path());
        ChatViewModel viewModel(defaults, data.path());
        viewModel.waitForConversationsLoaded();

        // A tick every 10 ms on the main thread: the longest gap between two is its longest stall.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
        });

        resetPeakResidentMemory();
        const double cpuBefore = threadCpuMilliseconds();
        QElapsedTimer wall;
        wall.start();
        sinceTick.start();
        ticker.start();
        const ChatsFile::ImportResult result =
            TaskRunner::run(viewModel.importConversations(file.path), std::chrono::minutes(10));
        const double wallMs = double(wall.elapsed());
        ticker.stop();
        longestGap = std::max(longestGap, sinceTick.elapsed());
        const double cpuMs = threadCpuMilliseconds() - cpuBefore;
        viewModel.waitForPendingWrites();
        defaults.flush();

        if (result.added == 0)
            state.SkipWithError("nothing was imported");
        state.SetIterationTime(wallMs / 1e3);
        state.counters["file_MB"] = double(file.bytes) / 1024.0 / 1024.0;
        state.counters["chats"] = result.added;
        state.counters["main_thread_cpu_ms"] = cpuMs;
        state.counters["main_thread_longest_stall_ms"] = double(std::max<qint64>(0, longestGap - 10));
        state.counters["peak_memory_MB"] = peakResidentMegabytes();
    }
}
BENCHMARK(Import200MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The view model also reaches the shared stores (provider and model settings, the keyring): keep them
    // in a scratch location, away from the settings and keys of whoever runs the benchmark.
    return runBenchmarks<QCoreApplication, TestEnvironment>(argc, argv);
}
