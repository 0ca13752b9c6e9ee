// The workspace panel's work on the interface thread: the console taking in a program's output (a byte at a
// time and in lines) with the longest single stretch of work reported, the explorer's rows of 2,000 paths,
// and writing the preview folder of a 200-file, 2 MB site.
#include "BenchMain.h"
#include "agent/WorkspaceTree.h"
#include "support/PrivateTempDir.h"
#include "views/workspace/ConsoleDocument.h"
#include "workspace/PreviewFolder.h"
#include "workspace/WorkspaceRunner.h"
#include "workspace/WorkspaceTreeRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype consoleCharacters = 200'000;

// Feeds the console `consoleCharacters` of output in pieces of `pieceSize`, letting the event loop run (and
// the console show what came) every 4 KB, as reads arrive between frames.
void ConsoleIngest(benchmark::State &state)
{
    const qsizetype pieceSize = state.range(0);
    const QString line = QStringLiteral("tick 0042: temperature 21.5 °C, humidity 48 %, pressure 1013 hPa\n");
    QString output = line.repeated(consoleCharacters / line.size() + 1);
    output.truncate(consoleCharacters);
    double longestStallMs = 0;
    for (auto _ : state) {
        WorkspaceRunner runner(WorkspaceRunner::Sandboxing::never);
        ConsoleDocument console(runner);
        QTextDocument document;
        console.showIn(&document);
        QElapsedTimer stretch;
        stretch.start();
        for (qsizetype at = 0; at < output.size(); at += pieceSize) {
            runner.appendRaw(WorkspaceRunner::ChunkKind::standardOutput, output.mid(at, pieceSize));
            if ((at / pieceSize) % (4096 / pieceSize + 1) == 0) {
                longestStallMs = std::max(longestStallMs, stretch.nsecsElapsed() / 1e6);
                QCoreApplication::processEvents();
                stretch.restart();
            }
        }
        console.flush();
        longestStallMs = std::max(longestStallMs, stretch.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * consoleCharacters);
    state.counters["longest_stall_ms"] = longestStallMs;
}
BENCHMARK(ConsoleIngest)->Arg(1)->ArgName("bytes_per_read")->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleIngest)->Arg(66)->ArgName("bytes_per_read")->Unit(benchmark::kMillisecond);

QList<WorkspaceFile> project(int count, qsizetype bytesEach)
{
    QList<WorkspaceFile> files;
    const QString body = QString(QStringLiteral("const value = 42; // filler\n")).repeated(bytesEach / 28 + 1).left(bytesEach);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("src/module%1/part%2/file%3.js").arg(i % 20).arg(i % 7).arg(i);
        files.append({path, QStringLiteral("javascript"), body, true});
    }
    return files;
}

void ExplorerRowsOf2000Paths(benchmark::State &state)
{
    const QList<WorkspaceFile> files = project(2000, 0);
    for (auto _ : state) {
        QList<WorkspaceTreeRow> rows = WorkspaceTreeRows::flatten(WorkspaceTree::build(files), {});
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(ExplorerRowsOf2000Paths)->Unit(benchmark::kMillisecond);

// The two steps apart: the tree, then its rows.
void TreeOf2000Paths(benchmark::State &state)
{
    const QList<WorkspaceFile> files = project(2000, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkspaceTree::build(files));
}
BENCHMARK(TreeOf2000Paths)->Unit(benchmark::kMillisecond);

void RowsOf2000Paths(benchmark::State &state)
{
    const QList<WorkspaceTreeNode> tree = WorkspaceTree::build(project(2000, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkspaceTreeRows::flatten(tree, {}));
}
BENCHMARK(RowsOf2000Paths)->Unit(benchmark::kMillisecond);

void PreviewWriteOf200FilesAnd2MB(benchmark::State &state)
{
    PrivateTempDir temp;
    const QList<WorkspaceFile> files = project(200, 10 * 1024);
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(PreviewFolder::write(QStringLiteral("draft"), files, error));
    }
}
BENCHMARK(PreviewWriteOf200FilesAnd2MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<QGuiApplication>(argc, argv);
}
