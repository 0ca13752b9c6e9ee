// MCP connections: reading a 1 MB event-stream reply of a tool call (a hundred progress notifications, then
// the reply with about 1 MB of text, split into lines as the HTTP stream hands them over), and building the
// model's instruction block for sixteen connected services of 200 tools each, as every turn asks for it and as
// it is built again after a connection changes. And hostile services on loopback, in a process of their own
// (bench/serve_mcp_floods.py), read with the client's own limits: an endless stream of data lines, a hundred
// pages of 1 MB descriptions, keep-alives only, each at launch (the handshake and the tool list) and in a tool
// call, and one event of 100 MB in a tool call, with how far this process's memory grows and how long the
// window's thread goes unanswered.

#include "BenchMain.h"
#include "WindowProbe.h"
#include "mcp/MCPCatalog.h"
#include "mcp/MCPConnectionStore.h"
#include "mcp/MCPEventStreamReader.h"
#include "mcp/MCPHttpClient.h"
#include "support/ResidentMemory.h"
#include "support/TaskRunner.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {

QByteArray eventStreamReply()
{
    QByteArray body;
    for (int i = 0; i < 100; ++i) {
        const QJsonObject progress{{"jsonrpc", "2.0"}, {"method", "notifications/progress"},
                                   {"params", QJsonObject{{"progressToken", 7}, {"progress", i}, {"total", 100}}}};
        body += "event: message\ndata: " + QJsonDocument(progress).toJson(QJsonDocument::Compact) + "\n\n";
    }
    QString text;
    while (text.size() < 1000000)
        text += QStringLiteral("Row %1: the quick brown fox jumps over the lazy dog — état, naïve, 数据.\n").arg(text.size());
    const QJsonObject result{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}, {"isError", false}};
    body += "event: message\ndata: "
            + QJsonDocument(QJsonObject{{"jsonrpc", "2.0"}, {"id", 2}, {"result", result}}).toJson(QJsonDocument::Compact)
            + "\n\n";
    return body;
}

void BM_EventStreamReplyOf1MB(benchmark::State &state)
{
    const QByteArray body = eventStreamReply();
    for (auto _ : state) {
        MCPEventStreamReader reader(2);
        qsizetype start = 0;
        bool more = true;
        while (more && start < body.size()) {
            const qsizetype end = body.indexOf('\n', start);
            const MCPEventStreamReader::Next next = reader.handleLine(QByteArrayView(body).sliced(start, end - start));
            more = next == MCPEventStreamReader::Next::readOn
                   || (next == MCPEventStreamReader::Next::readHeldEvent && !reader.readHeldEvent());
            start = end + 1;
        }
        benchmark::DoNotOptimize(reader.reply());
        if (!reader.reply())
            state.SkipWithError("the reply was not found");
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_EventStreamReplyOf1MB)->Unit(benchmark::kMillisecond);

// 200 tools per service with a typical schema: two required parameters, an enum and a few optional ones.
QList<MCPTool> serviceTools(const QString &service)
{
    const QJsonObject schema = QJsonDocument::fromJson(R"({"type": "object", "properties": {
        "owner": {"type": "string", "description": "Account that owns the item."},
        "id": {"type": "integer", "description": "The item's number."},
        "state": {"type": "string", "enum": ["open", "closed", "all", "draft", "merged"]},
        "per_page": {"type": "integer"}, "page": {"type": "integer"}, "query": {"type": "string"}},
        "required": ["owner", "id"]})").object();
    QList<MCPTool> tools;
    for (int i = 0; i < 200; ++i)
        tools.append({service + "_action_" + QString::number(i),
                      QStringLiteral("Does action %1 on the %2 account: lists, reads or changes the items it names, "
                                     "and answers with what changed.").arg(i).arg(service),
                      schema});
    return tools;
}

void BM_InstructionBlockFor16ServicesOf200Tools(benchmark::State &state)
{
    MCPConnectionStore store;
    for (const MCPServerDefinition &server : MCPCatalog::available())
        store.setConnection(server.id, {MCPConnectionStore::ConnectionState::connected(), serviceTools(server.id), nullptr});
    for (auto _ : state)
        benchmark::DoNotOptimize(store.agentInstructionBlock());
}
BENCHMARK(BM_InstructionBlockFor16ServicesOf200Tools)->Unit(benchmark::kMillisecond);

// The block built again after one service connected anew: its tools come as a list of their own each time,
// as from a new listing by the service.
void BM_InstructionBlockRebuiltAfterAConnectionChange(benchmark::State &state)
{
    MCPConnectionStore store;
    for (const MCPServerDefinition &server : MCPCatalog::available())
        store.setConnection(server.id, {MCPConnectionStore::ConnectionState::connected(), serviceTools(server.id), nullptr});
    const QList<QList<MCPTool>> relisted{serviceTools("github"), serviceTools("github")};
    qsizetype next = 0;
    for (auto _ : state) {
        store.setConnection("github", {MCPConnectionStore::ConnectionState::connected(), relisted[next++ % 2], nullptr});
        benchmark::DoNotOptimize(store.agentInstructionBlock());
    }
}
BENCHMARK(BM_InstructionBlockRebuiltAfterAConnectionChange)->Unit(benchmark::kMillisecond);

enum class Stage { launch, toolCall };

void HostileService(benchmark::State &state, const char *path, Stage stage)
{
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OVRI_SOURCE_DIR "/bench/serve_mcp_floods.py")});
    if (!server.waitForReadyRead(10000)) {
        state.SkipWithError("the hostile services did not start");
        return;
    }
    const QUrl endpoint(QStringLiteral("http://127.0.0.1:%1%2").arg(QString::fromLatin1(server.readLine().trimmed()), path));
    // The client's own limits, but for time: keep-alives end at 5 s here, not at minutes.
    MCPLimits limits;
    limits.connectTime = limits.callTime = std::chrono::seconds(5);
    for (auto _ : state) {
        MCPHttpClient client(endpoint, QStringLiteral("token"), QStringLiteral("Bearer"), {}, limits);
        if (stage == Stage::toolCall)
            TaskRunner::run(client.connect());
        resetPeakResidentMemory();
        const double before = residentMegabytes();
        QString failure;
        QElapsedTimer timer;
        timer.start();
        {
            const WindowProbe probe;
            try {
                if (stage == Stage::launch) {
                    TaskRunner::run(client.connect(), std::chrono::minutes(2));
                    TaskRunner::run(client.listTools(), std::chrono::minutes(2));
                } else {
                    TaskRunner::run(client.callTool(QStringLiteral("t"), {}, {}), std::chrono::minutes(2));
                }
            } catch (const UserFacingError &error) {
                failure = error.text();
            }
            state.counters["stall_max_ms"] = probe.longestStallMs();
            state.counters["loop_gap_p99_ms"] = probe.p99Ms();
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["peak_rss_growth_MB"] = peakResidentMegabytes() - before;
        state.SetLabel(failure.toStdString());
    }
    server.kill();
    server.waitForFinished();
}
BENCHMARK_CAPTURE(HostileService, flood_at_launch, "/flood", Stage::launch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileService, flood_in_call, "/flood", Stage::toolCall)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileService, fat_pages_at_launch, "/fat-pages", Stage::launch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileService, keep_alive_at_launch, "/keep-alive", Stage::launch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileService, large_event_in_call, "/large-event", Stage::toolCall)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileService, keep_alive_in_call, "/keep-alive", Stage::toolCall)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
