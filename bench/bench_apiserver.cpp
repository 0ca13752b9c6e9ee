// The local API server relaying replies: how many events per second the official OpenAI client reads
// through it, the latency the relay adds to each event, and 100 whole requests at once to a slow upstream.
// Reading requests: the longest stall of the main thread while a 32 MiB body arrives, and the memory that
// 256 slow connections make the server hold.
#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "ThreadCpuTime.h"
#include "server/ChatFixture.h"
#include "support/ScriptedServerThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <variant>
#include <vector>

namespace {

constexpr int relayedDeltas = 20000;

using Clock = std::chrono::steady_clock;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

QByteArray deltaEvent(const QByteArray &content)
{
    return R"(data: {"choices":[{"delta":{"content":")" + content + "\"}}]}\n\n";
}

// Runs the event loop until `done` holds or `limitMs` pass. The loop sleeps while it has nothing to do, as the
// application's does, rather than spinning on a core the measured peers need; the tick wakes it to look at
// conditions that change on other threads.
void spinUntil(const std::function<bool()> &done, qint64 limitMs = 60000)
{
    QTimer tick;
    tick.start(10);
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

const QString peers = QStringLiteral(OVRI_SOURCE_DIR "/tests/peers");

// Events per second the official client, run by `node`, reads from `base` (one warm-up read, then one timed
// read), or an error text.
std::variant<double, QString> officialClientEventsPerSecond(const QString &node, const QString &base, int events)
{
    QProcess client;
    client.start(node, {peers + "/stream-throughput.mjs", "openai", base, QString::number(events), "1"});
    spinUntil([&] { return client.state() == QProcess::NotRunning; });
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return "the official client failed: " + QString::fromUtf8(client.readAllStandardError());
    // It prints the events per second, then the CPU time per event.
    const QByteArray figures = client.readAllStandardOutput().trimmed();
    const double eventsPerSecond = figures.split(' ').constFirst().toDouble();
    if (eventsPerSecond <= 0)
        return "the official client printed no figure: " + QString::fromUtf8(figures);
    return eventsPerSecond;
}

// The relayed stream, and beside it, as the ceiling on this machine, the same client reading the upstream's
// stream directly.
void RelayToOfficialClient(benchmark::State &state)
{
    // Looked up before the fixture sets its own environment.
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty() || !QDir(peers + "/node_modules").exists()) {
        state.SkipWithError("node or tests/peers/node_modules is missing: run scripts/setup");
        return;
    }
    QByteArray body;
    for (int i = 0; i < relayedDeltas; ++i)
        body += deltaEvent("w" + QByteArray::number(i % 10) + ' ');
    body += "data: [DONE]\n\n";
    const ScriptedServerThread upstream([&](ScriptedHttpServer &s) {
        s.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(body, 4096)});
    });
    ChatFixture fixture;
    CustomProviderConfig config = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible,
                                                           {"bench-model"});
    config.baseURL = upstream.url("/v1").toString();
    fixture.customProviders.save(config, "sk-bench");

    double relayed = 0;
    double direct = 0;
    for (auto _ : state) {
        // Every content chunk plus the closing chunk is one event for the client.
        const auto throughServer =
            officialClientEventsPerSecond(node, QString("http://127.0.0.1:%1").arg(fixture.port()), relayedDeltas + 1);
        const auto fromUpstream = officialClientEventsPerSecond(node, upstream.url().toString(), relayedDeltas);
        for (const auto &result : {throughServer, fromUpstream})
            if (const QString *error = std::get_if<QString>(&result)) {
                state.SkipWithError(qPrintable(*error));
                return;
            }
        relayed = std::get<double>(throughServer);
        direct = std::get<double>(fromUpstream);
        state.SetIterationTime(relayedDeltas / relayed);
    }
    state.counters["events_per_s"] = relayed;
    state.counters["client_alone_events_per_s"] = direct;
}
BENCHMARK(RelayToOfficialClient)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// An upstream on its own thread that writes one delta per 200 µs, each carrying the moment it was written,
// and a client on another thread that notes when each arrives through the server.
void AddedLatencyPerEvent(benchmark::State &state)
{
    constexpr int events = 5000;
    QTcpServer listener;
    listener.listen(QHostAddress::LocalHost, 0);
    const quint16 upstreamPort = listener.serverPort();
    listener.close();

    ChatFixture fixture;
    CustomProviderConfig config = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible,
                                                           {"bench-model"});
    config.baseURL = QString("http://127.0.0.1:%1/v1").arg(upstreamPort);
    fixture.customProviders.save(config, "sk-bench");

    std::vector<double> latenciesMs;
    for (auto _ : state) {
        std::atomic<bool> upstreamDone = false;
        std::thread upstream([&] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, upstreamPort);
            server.waitForNewConnection(30000);
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray request;
            while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(30000))
                request += socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
            for (int i = 0; i < events; ++i) {
                socket->write(deltaEvent(QByteArray::number(nowNs())));
                socket->waitForBytesWritten(1000);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            socket->write("data: [DONE]\n\n");
            socket->waitForBytesWritten(1000);
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(5000);
            upstreamDone = true;
        });
        std::atomic<bool> clientDone = false;
        const quint16 serverPort = fixture.port();
        std::thread client([&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, serverPort);
            socket.waitForConnected(10000);
            socket.write(requestBytes("POST", "/v1/chat/completions", chatBody("bench-model", true)));
            QByteArray pending;
            static const QByteArray marker = R"("content":")";
            while (socket.waitForReadyRead(30000)) {
                pending += socket.readAll();
                const qint64 arrived = nowNs();
                qsizetype at;
                while ((at = pending.indexOf(marker)) >= 0) {
                    const qsizetype end = pending.indexOf('"', at + marker.size());
                    if (end < 0)
                        break;
                    latenciesMs.push_back((arrived - pending.mid(at + marker.size(), end - at - marker.size()).toLongLong()) / 1e6);
                    pending.remove(0, end);
                }
            }
            clientDone = true;
        });
        spinUntil([&] { return upstreamDone && clientDone; });
        upstream.join();
        client.join();
    }
    if (latenciesMs.empty()) {
        state.SkipWithError("no event arrived");
        return;
    }
    std::sort(latenciesMs.begin(), latenciesMs.end());
    state.counters["events"] = double(latenciesMs.size());
    state.counters["p50_ms"] = latenciesMs[latenciesMs.size() / 2];
    state.counters["p99_ms"] = latenciesMs[latenciesMs.size() * 99 / 100];
}
BENCHMARK(AddedLatencyPerEvent)->Iterations(1)->Unit(benchmark::kMillisecond);

void HundredWholeRequestsToASlowUpstream(benchmark::State &state)
{
    const ScriptedServerThread upstream([](ScriptedHttpServer &s) {
        ScriptedResponse slow = ScriptedResponse::eventStream(deltaEvent("hello") + "data: [DONE]\n\n");
        slow.headPause = std::chrono::milliseconds(50);
        s.script("POST", "/v1/chat/completions", {slow});
    });
    ChatFixture fixture;
    CustomProviderConfig config = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible,
                                                           {"bench-model"});
    config.baseURL = upstream.url("/v1").toString();
    fixture.customProviders.save(config, "sk-bench");
    const auto openDescriptors = [] { return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(); };

    double slowestMs = 0;
    qsizetype leftOpen = 0;
    for (auto _ : state) {
        const qsizetype before = openDescriptors();
        QElapsedTimer timer;
        timer.start();
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        int finished = 0;
        int ok = 0;
        for (int i = 0; i < 100; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QTcpSocket *raw = socket.get();
            QObject::connect(raw, &QTcpSocket::disconnected, raw, [raw, &finished, &ok] {
                ok += raw->readAll().startsWith("HTTP/1.1 200 OK") ? 1 : 0;
                ++finished;
            });
            raw->connectToHost(QHostAddress::LocalHost, fixture.port());
            raw->write(requestBytes("POST", "/v1/chat/completions", chatBody("bench-model", false)));
            clients.push_back(std::move(socket));
        }
        spinUntil([&] { return finished == 100; });
        slowestMs = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(slowestMs / 1000);
        if (ok != 100) {
            state.SkipWithError("a request was not answered with 200");
            return;
        }
        clients.clear();
        spinUntil([&] { return fixture.server.openConnections() == 0; });
        // The network threads close the upstream connections on their own time. The first round leaves the
        // descriptors of the sessions it added to the pool, which stay for the life of the process.
        spinUntil([&] { return openDescriptors() <= before; }, 2000);
        leftOpen = openDescriptors() - before;
    }
    state.counters["all_done_ms"] = slowestMs;
    state.counters["descriptors_left"] = double(leftOpen);
}
BENCHMARK(HundredWholeRequestsToASlowUpstream)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A client on another thread sends a chat request of 32 MiB; the main thread's timer ticks every millisecond
// meanwhile, and the longest gap between two ticks is how long the window would have stalled. On a busy
// machine a gap also holds the time the system gave other processes, so the main thread's own work in its
// busiest gap is measured too.
void ThirtyTwoMebibyteBodyStall(benchmark::State &state)
{
    ChatFixture fixture;
    const QByteArray prefix = R"({"model":"no-such-model","messages":[{"role":"user","content":")";
    const QByteArray suffix = R"("}]})";
    const QByteArray body = prefix + QByteArray(HTTPRequestParser::maxBodyBytes - prefix.size() - suffix.size(), 'w') + suffix;
    const QByteArray request = requestBytes("POST", "/v1/chat/completions", body);
    double longestStallMs = 0;
    double longestBusyMs = 0;
    double answeredMs = 0;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        QByteArray answer;
        const quint16 port = fixture.port();
        QElapsedTimer sinceStart;
        sinceStart.start();
        std::thread client([&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            socket.waitForConnected(10000);
            socket.write(request);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(30000)) {
            }
            while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30000))
                answer += socket.readAll();
            answer += socket.readAll();
            done = true;
        });
        qint64 lastTick = sinceStart.nsecsElapsed();
        qint64 longest = 0;
        double cpuAtTick = threadCpuMilliseconds();
        double busiest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = sinceStart.nsecsElapsed();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
            const double cpu = threadCpuMilliseconds();
            busiest = std::max(busiest, cpu - cpuAtTick);
            cpuAtTick = cpu;
        });
        tick.start(1);
        spinUntil([&] { return done.load(); }, 120000);
        client.join();
        answeredMs = sinceStart.nsecsElapsed() / 1e6;
        if (!answer.startsWith("HTTP/1.1 400")) {
            state.SkipWithError("the request was not read whole");
            return;
        }
        longestStallMs = std::max(longestStallMs, longest / 1e6);
        longestBusyMs = std::max(longestBusyMs, busiest);
        state.SetIterationTime(answeredMs / 1000);
    }
    state.counters["longest_stall_ms"] = longestStallMs;
    state.counters["longest_busy_ms"] = longestBusyMs;
    state.counters["answered_ms"] = answeredMs;
}
BENCHMARK(ThirtyTwoMebibyteBodyStall)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// 256 clients in another process each announce a body of 32 MiB and send its first MiB, then wait: what the
// server holds for them, and how much its heap grew.
void SlowConnectionsHoldBoundedMemory(benchmark::State &state)
{
    constexpr int connections = 256;
    const char *clients = R"(
import socket, sys
port, count, size = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
head = (b"POST /v1/chat/completions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        b"Content-Length: 33554432\r\n\r\n")
held = []
for i in range(count):
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(30)
    try:
        s.sendall(head + b" " * size)
    except OSError:
        pass  # refused and closed by the server
    held.append(s)
print("sent", flush=True)
sys.stdin.read()
)";
    // Looked up, with the environment it runs in, before the fixture points PATH at a folder of its own: the
    // python3 found may be a launcher that itself needs the usual PATH.
    const QString pythonProgram = QStandardPaths::findExecutable("python3");
    const QProcessEnvironment pythonEnvironment = QProcessEnvironment::systemEnvironment();
    if (pythonProgram.isEmpty()) {
        state.SkipWithError("python3 is missing");
        return;
    }
    LocalAPIServerFixture fixture;
    double heldMb = 0;
    double heapGrowthMb = 0;
    for (auto _ : state) {
        const double heapBefore = heapInUseMegabytes();
        QProcess python;
        python.setProcessEnvironment(pythonEnvironment);
        python.start(pythonProgram, {"-c", clients, QString::number(fixture.port()), QString::number(connections),
                                     QString::number(1024 * 1024)});
        spinUntil([&] { return python.canReadLine() || python.state() == QProcess::NotRunning; }, 120000);
        if (!python.readLine().startsWith("sent")) {
            state.SkipWithError(qPrintable("the clients could not send: " + python.errorString() + ' '
                                           + QString::fromUtf8(python.readAllStandardError())));
            return;
        }
        heldMb = fixture.server.heldRequestBytes() / (1024.0 * 1024.0);
        heapGrowthMb = heapInUseMegabytes() - heapBefore;
        python.closeWriteChannel();
        python.waitForFinished(30000);
        spinUntil([&] { return fixture.server.openConnections() == 0; }, 30000);
    }
    state.counters["held_MB"] = heldMb;
    state.counters["heap_growth_MB"] = heapGrowthMb;
}
BENCHMARK(SlowConnectionsHoldBoundedMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
