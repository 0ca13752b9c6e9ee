// How long the application takes from the start of its process to the first drawn frame of the main
// window, and its resident memory at that moment; offscreen, on fresh settings and data folders.
// Targets: first frame within 400 ms, resident memory at most 120 MB (medians of 10 runs).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Resident memory of a running process in megabytes, from /proc/<pid>/status.
double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void StartToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            QDir().mkpath(home.filePath(folder));
            QFile::setPermissions(home.filePath(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(folder, home.filePath(folder));
        }

        QProcess app;
        app.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        app.start(OVRI_CAPTURE, {"--report-first-frame"});
        QByteArray output;
        while (!output.contains("first-frame") && app.waitForReadyRead(10000))
            output += app.readAllStandardOutput();
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double megabytes = residentMegabytes(app.processId());
        app.kill();
        app.waitForFinished();
        if (!output.contains("first-frame")) {
            state.SkipWithError("the main window was not drawn");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["rss_MB"] = megabytes;
    }
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)
    ->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
