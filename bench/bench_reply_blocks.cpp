// An assistant reply's blocks: splitting a whole reply and extracting its reasoning, and one streamed step
// of the block model of a reply that already holds twenty blocks.
#include "agent/MessageContentParser.h"
#include "views/chat/reply/ReasoningExtractor.h"
#include "views/chat/reply/ReplyBlockModel.h"

#include <benchmark/benchmark.h>

namespace {

const QString fence = QStringLiteral("```");

// About `bytes` characters of reply: reasoning first, then prose, code, tool and file blocks in turn.
QString reply(qsizetype bytes)
{
    QString text = QStringLiteral("<think>\nFirst read the files, then write the app and run it.\n</think>\n");
    const QStringList blocks{
        QStringLiteral("Here is the next step, explained in a short paragraph of prose with **bold** words.\n"),
        fence + QStringLiteral("python\nfor i in range(3):\n    print(i)\n") + fence + QStringLiteral("\n"),
        fence + QStringLiteral("ovri:run path=app.py\n") + fence + QStringLiteral("\n"),
        fence + QStringLiteral("ovri:write path=static/style.css\nbody { color: red; }\n") + fence + QStringLiteral("\n"),
    };
    for (qsizetype i = 0; text.size() < bytes; ++i)
        text += blocks.at(i % blocks.size());
    return text;
}

void SplitAndExtractWholeReply(benchmark::State &state)
{
    const QString text = reply(state.range(0));
    for (auto _ : state) {
        const ReasoningExtractor::Result extracted = ReasoningExtractor::extract(text);
        benchmark::DoNotOptimize(MessageContentParser::parse(extracted.answer));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SplitAndExtractWholeReply)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

// One 4-character step streamed into the last of twenty blocks.
void StreamStepWithTwentyBlocks(benchmark::State &state)
{
    QString text = reply(0);
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("Paragraph %1\n").arg(i) + fence + QStringLiteral("python\nprint(%1)\n").arg(i) + fence;
    ReplyBlockModel model;
    model.setIsTyping(true);
    model.setText(text);
    const qsizetype start = text.size();
    for (auto _ : state) {
        if (text.size() > start + 4096) {
            state.PauseTiming();
            text.truncate(start);
            model.setText(text);
            state.ResumeTiming();
        }
        text += QStringLiteral("more");
        model.setText(text);
    }
}
BENCHMARK(StreamStepWithTwentyBlocks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
