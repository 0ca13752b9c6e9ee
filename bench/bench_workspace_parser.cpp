// Re-deriving a chat's workspace while a long reply streams in: a chat of 50 earlier replies of about
// 20 KB each (a file block and an edit each), then a reply of about 50 KB streamed in 5-character steps.
// Every step does what the chat view model does per displayed update: store the text, run the pre-test,
// derive the files, compare them with the current list. Reports the median and 99th percentile per step.

#include "agent/WorkspaceFileSet.h"
#include "agent/WorkspaceFilesCache.h"
#include "core/ChatMessage.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace {

const QString F = QStringLiteral("```");

QString codeLines(const QString &tag, qsizetype bytes)
{
    QString code;
    for (int line = 0; code.size() < bytes; ++line)
        code += QStringLiteral("value_%1_%2 = compute(%2, \"%1\")  # keep the numbers flowing\n").arg(tag).arg(line);
    return code;
}

QString earlierReply(int index)
{
    QString text = QStringLiteral("Here is module %1, with a small fix to the previous one.\n\n").arg(index);
    text += F + "python path=src/module_" + QString::number(index) + ".py\n" + codeLines(QString::number(index), 18000)
            + F + "\n\n";
    if (index > 0) {
        const QString previous = QString::number(index - 1);
        text += F + "ovri:edit path=src/module_" + previous + ".py\n<<<<<<< SEARCH\nvalue_" + previous + "_7 = compute(7, \""
                + previous + "\")  # keep the numbers flowing\n=======\nvalue_" + previous + "_7 = 7\n>>>>>>> REPLACE\n" + F
                + "\n";
    }
    while (text.size() < 20000)
        text += QStringLiteral("Some closing words about what changed and why it matters.\n");
    return text;
}

QString streamingReply()
{
    QString text = QStringLiteral("Let me build the application now.\n\n");
    text += F + "python path=app/main.py\n" + codeLines("main", 24000) + F + "\n\n";
    text += F + "ovri:edit path=src/module_3.py\n<<<<<<< SEARCH\nvalue_3_9 = compute(9, \"3\")  # keep the numbers "
                "flowing\n=======\nvalue_3_9 = 9\n>>>>>>> REPLACE\n" + F + "\n\n";
    text += F + "python path=app/helpers.py\n" + codeLines("helpers", 22000) + F + "\n\n";
    text += F + "ovri:run path=app/main.py\n" + F + "\n";
    while (text.size() < 50000)
        text += QStringLiteral("That should do it.\n");
    return text;
}

QList<ChatMessage> earlierChat()
{
    QList<ChatMessage> messages;
    for (int i = 0; i < 50; ++i) {
        ChatMessage user;
        user.isUser = true;
        user.content = QStringLiteral("Please write module %1.").arg(i);
        messages << user;
        ChatMessage reply;
        reply.content = earlierReply(i);
        messages << reply;
    }
    return messages;
}

double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(fraction * double(samples.size())))];
}

void BM_StreamingWorkspaceRefresh(benchmark::State &state)
{
    const QString reply = streamingReply();
    std::vector<double> stepMs;
    for (auto _ : state) {
        QList<ChatMessage> messages = earlierChat();
        messages << ChatMessage{};
        WorkspaceFilesCache cache;
        QList<WorkspaceFile> workspaceFiles = cache.files(messages);
        QElapsedTimer timer;
        for (qsizetype shown = 5; shown < reply.size() + 5; shown += 5) {
            timer.start();
            messages.last().content = reply.left(shown);
            if (WorkspaceParser::mightContainFiles(messages.last().content.text())) {
                QList<WorkspaceFile> files = cache.files(messages);
                if (files != workspaceFiles)
                    workspaceFiles = std::move(files);
            }
            stepMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        benchmark::DoNotOptimize(workspaceFiles);
    }
    state.counters["steps"] = double(stepMs.size()) / double(state.iterations());
    state.counters["median_ms"] = percentile(stepMs, 0.5);
    state.counters["p99_ms"] = percentile(stepMs, 0.99);
    state.counters["max_ms"] = percentile(stepMs, 1.0);
}
BENCHMARK(BM_StreamingWorkspaceRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: one full derivation of the same chat without the cache.
void BM_FullDerivation(benchmark::State &state)
{
    QList<ChatMessage> messages = earlierChat();
    ChatMessage last;
    last.content = streamingReply();
    messages << last;
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkspaceParser::files(messages));
}
BENCHMARK(BM_FullDerivation)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
