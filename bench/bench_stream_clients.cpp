// Our streaming clients against the official npm clients, reading the same reply from the same loopback
// server: events per second and CPU time per event, ours over theirs. Ours is the whole road of a send
// (request, HTTP, lines, JSON, the reveal typewriter and the statistics' record of every piece), run as in a
// desktop session, where TZ is not set. Theirs are node processes: the releases the tests pin (tests/peers)
// and the newest releases (bench/peers). Each reads the stream once to warm up, then `readsPerRound` times,
// timed by itself. Every iteration reads with ours, then with each of theirs, so all meet the same load of a
// busy machine; the load average at the end is reported. Our CPU time is the whole process's, the loopback
// server's thread included.
//
// And how long the window's thread goes unanswered while ours reads a reply of very long deltas: one line of
// nearly the 16 MB line limit and three of 4 MB, between short ones, in each format (the client, the typewriter
// and the statistics, as above; no view draws the reply), and what the typewriter's own taking of the longest
// delta costs that thread.

#include "BenchMain.h"
#include "WindowProbe.h"
#include "support/ScriptedServerThread.h"
#include "providers/TypewriterStreamController.h"
#include "support/ServiceStreams.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <ctime>
#include <variant>

namespace {

constexpr int deltaCount = 40000;
constexpr int readsPerRound = 3;

struct Reading {
    double seconds = 0;
    double cpuMicroseconds = 0;
};

Reading ours(StreamFormat format, const QUrl &root)
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuBefore = std::clock();
    for (int read = 0; read < readsPerRound; ++read)
        readThroughApplication(format, root);
    return {timer.nsecsElapsed() / 1e9, double(std::clock() - cpuBefore) * 1e6 / CLOCKS_PER_SEC};
}

struct Official {
    QString name;
    QString folder; // holds the clients' node_modules
};

const QList<Official> officialClients{
    {QStringLiteral("pinned"), QStringLiteral(OVRI_SOURCE_DIR "/tests/peers")},
    {QStringLiteral("newest"), QStringLiteral(OVRI_SOURCE_DIR "/bench/peers")},
};

// The official client's reading of `events` × readsPerRound events, or an error text.
std::variant<Reading, QString> official(const Official &client, StreamFormat format, const QUrl &root, int events)
{
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty() || !QDir(client.folder + "/node_modules").exists())
        return QStringLiteral("node or %1/node_modules is missing: run scripts/setup").arg(client.folder);
    QProcess process;
    process.start(node, {QStringLiteral(OVRI_SOURCE_DIR "/tests/peers/stream-throughput.mjs"), streamFormatName(format),
                         root.toString(), QString::number(events), QString::number(readsPerRound), client.folder});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return QStringLiteral("the %1 official client failed: %2")
            .arg(client.name, QString::fromUtf8(process.readAllStandardError()));
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    const double eventsPerSecond = figures.value(0).toDouble();
    const double totalEvents = double(events) * readsPerRound;
    return Reading{totalEvents / eventsPerSecond, figures.value(1).toDouble() * totalEvents};
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

void OursAgainstOfficialClients(benchmark::State &state, StreamFormat format)
{
    const ServiceStream stream = serviceStream(format, longReplyDeltas(deltaCount));
    const ScriptedServerThread server([&](ScriptedHttpServer &s) {
        s.script("POST", serviceStreamPath(format), {ScriptedResponse::eventStream(stream.body)});
    });
    readThroughApplication(format, server.url()); // as theirs, ours reads once before it is timed
    Reading oursTotal;
    QList<Reading> theirsTotal(officialClients.size());
    for (auto _ : state) {
        const Reading reading = ours(format, server.url());
        state.SetIterationTime(reading.seconds);
        oursTotal.seconds += reading.seconds;
        oursTotal.cpuMicroseconds += reading.cpuMicroseconds;
        for (qsizetype i = 0; i < officialClients.size(); ++i) {
            const auto theirs = official(officialClients[i], format, server.url(), stream.events);
            if (const QString *error = std::get_if<QString>(&theirs)) {
                state.SkipWithError(qPrintable(*error));
                return;
            }
            theirsTotal[i].seconds += std::get<Reading>(theirs).seconds;
            theirsTotal[i].cpuMicroseconds += std::get<Reading>(theirs).cpuMicroseconds;
        }
    }
    const double totalEvents = double(stream.events) * readsPerRound * double(state.iterations());
    state.counters["stream_MB"] = double(stream.body.size()) / 1e6;
    state.counters["ours_events_per_s"] = totalEvents / oursTotal.seconds;
    state.counters["ours_cpu_us_per_event"] = oursTotal.cpuMicroseconds / totalEvents;
    for (qsizetype i = 0; i < officialClients.size(); ++i) {
        const std::string name = officialClients[i].name.toStdString();
        state.counters[name + "_events_per_s"] = totalEvents / theirsTotal[i].seconds;
        state.counters[name + "_cpu_us_per_event"] = theirsTotal[i].cpuMicroseconds / totalEvents;
        state.counters["ours_over_" + name] = theirsTotal[i].seconds / oursTotal.seconds;
        state.counters["ours_cpu_share_of_" + name] = oursTotal.cpuMicroseconds / theirsTotal[i].cpuMicroseconds;
    }
    state.counters["load"] = loadAverage();
}
BENCHMARK_CAPTURE(OursAgainstOfficialClients, openai_format, StreamFormat::openAI)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursAgainstOfficialClients, anthropic_format, StreamFormat::anthropic)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursAgainstOfficialClients, gemini_format, StreamFormat::gemini)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Text of about `bytes` bytes of UTF-8, with the line breaks and characters beyond ASCII a reply holds.
QString textOfAbout(qsizetype bytes)
{
    const QString sample = longReplyDeltas(2000).join(QString());
    const qsizetype sampleBytes = sample.toUtf8().size();
    QString text;
    text.reserve(bytes);
    for (qsizetype made = 0; made + sampleBytes <= bytes; made += sampleBytes)
        text += sample;
    return text;
}

void WindowWhileReadingLongDeltas(benchmark::State &state, StreamFormat format)
{
    const QString small = QStringLiteral("a short delta ");
    const QString big = textOfAbout(15 * 1024 * 1024);
    const QString large = textOfAbout(4 * 1024 * 1024 - 4096);
    const ServiceStream stream =
        serviceStream(format, {small, big, small, large, small, large, small, large, small});
    const ScriptedServerThread server([&](ScriptedHttpServer &s) {
        s.script("POST", serviceStreamPath(format), {ScriptedResponse::eventStream(stream.body)});
    });
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const WindowProbe probe;
        readThroughApplication(format, server.url());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["stall_max_ms"] = probe.longestStallMs();
        state.counters["loop_gap_p99_ms"] = probe.p99Ms();
    }
    // What the typewriter alone costs the window's thread for the longest delta, as the client hands it on.
    TypewriterStreamController typewriter(false, [](const QString &) {});
    QElapsedTimer appending;
    appending.start();
    typewriter.append(big);
    state.counters["typewriter_append_ms"] = double(appending.nsecsElapsed()) / 1e6;
    state.counters["stream_MB"] = double(stream.body.size()) / 1e6;
    state.counters["load"] = loadAverage();
}
BENCHMARK_CAPTURE(WindowWhileReadingLongDeltas, openai_format, StreamFormat::openAI)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowWhileReadingLongDeltas, anthropic_format, StreamFormat::anthropic)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowWhileReadingLongDeltas, gemini_format, StreamFormat::gemini)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("TZ"); // as in a desktop session
    return runBenchmarks(argc, argv);
}
