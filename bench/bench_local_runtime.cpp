// The local runtime's heavy paths: a 2 GB model download from a loopback server in another process
// (throughput, and how far this process's memory grows), 100,000 lines of Ollama pull progress parsed, and
// a runner that writes 10 MB of log in 4 KB chunks (interface-thread time spent on its output).

#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "ThreadCpuTime.h"
#include "local/FileDownload.h"
#include "local/OllamaPullProgress.h"
#include "local/RunnerLog.h"
#include "support/TaskRunner.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {

void Download2GB(benchmark::State &state)
{
    const qint64 size = 2048LL * 1024 * 1024;
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OVRI_SOURCE_DIR "/bench/serve_bytes.py")});
    if (!server.waitForReadyRead(10000)) {
        state.SkipWithError("the file server did not start");
        return;
    }
    const QUrl source(QStringLiteral("http://127.0.0.1:%1/%2").arg(server.readLine().trimmed()).arg(size));
    // Beside the build, not in the system's temporary folder: 2 GB is more than it may hold.
    QTemporaryDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/download-XXXXXX"));
    const QString destination = folder.path() + QStringLiteral("/model.gguf");
    for (auto _ : state) {
        const double before = residentMegabytes();
        double highest = before;
        int reports = 0;
        QElapsedTimer timer;
        timer.start();
        TaskRunner::run(FileDownload::fetch(source, destination, {size, std::nullopt},
                                            [&](double) {
                                                ++reports;
                                                highest = std::max(highest, residentMegabytes());
                                            },
                                            {}),
                        std::chrono::minutes(10));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["MB_per_s"] = double(size) / 1e6 / seconds;
        state.counters["rss_growth_MB"] = highest - before;
        state.counters["progress_reports"] = reports;
        QFile::remove(destination);
    }
}
BENCHMARK(Download2GB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void PullProgress100k(benchmark::State &state)
{
    QList<QByteArray> lines;
    for (int i = 0; i < 100'000; ++i)
        lines << QStringLiteral("{\"status\":\"pulling 6a0746a1ec1a\",\"digest\":\"sha256:6a0746a1ec1a\",\"total\":4683087332,\"completed\":%1}")
                     .arg(qint64(i) * 46830)
                     .toUtf8();
    for (auto _ : state) {
        qsizetype shown = 0;
        for (const QByteArray &line : std::as_const(lines))
            if (const auto progress = OllamaPullProgress::parse(line))
                shown += progress->statusText().size();
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(PullProgress100k)->Unit(benchmark::kMillisecond);

// The runner's output as the manager takes it while a server starts: each chunk decoded into the log and
// searched for a status line.
void RunnerLog10MB(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess runner;
        runner.setProcessChannelMode(QProcess::MergedChannels);
        RunnerLog log;
        QObject::connect(&runner, &QProcess::readyReadStandardOutput, [&] {
            const QString text = log.append(runner.readAllStandardOutput());
            benchmark::DoNotOptimize(RunnerLog::statusLine(text));
        });
        runner.start(QStringLiteral("/usr/bin/python3"),
                     {"-c", "import sys\nline=('llama_model_loader: tensor blk.0.attn_q.weight q4_K [4096, 4096]\\n'*64)[:4096]\n"
                            "for i in range(2560):\n    sys.stdout.write(line); sys.stdout.flush()\n"});
        // Everything this thread does meanwhile (reading the pipe included) counts; waiting does not.
        const double startMs = threadCpuMilliseconds();
        QEventLoop loop;
        QObject::connect(&runner, &QProcess::finished, &loop, &QEventLoop::quit);
        loop.exec();
        state.SetIterationTime((threadCpuMilliseconds() - startMs) / 1e3);
        state.counters["log_chars"] = double(log.text().size());
    }
}
BENCHMARK(RunnerLog10MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
