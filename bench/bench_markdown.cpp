// Reading reply prose and colouring code: a whole reply, a reply streamed in small steps (whose cost per
// step must not grow with the reply), and code of growing size (linear).
#include "MarkdownSamples.h"
#include "views/chat/InlineMarkdown.h"
#include "views/chat/MarkdownLineParser.h"
#include "workspace/SyntaxHighlighter.h"

#include <benchmark/benchmark.h>

namespace {

void ParseWholeReply(benchmark::State &state)
{
    const QString text = MarkdownSamples::prose(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownLineParser::parse(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseWholeReply)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

// The whole parsing cost of a reply that arrives 4 characters at a time.
void ParseStreamedReply(benchmark::State &state)
{
    const QString text = MarkdownSamples::prose(state.range(0));
    for (auto _ : state) {
        MarkdownStreamParser stream;
        for (qsizetype end = 4; end < text.size() + 4; end += 4)
            benchmark::DoNotOptimize(stream.update(text.left(end)));
    }
}
BENCHMARK(ParseStreamedReply)->Arg(10 * 1024)->Arg(30 * 1024)->Arg(90 * 1024)->Unit(benchmark::kMillisecond);

// A prefix of the text without copying it (the text outlives every use here).
QString prefix(const QString &text, qsizetype length)
{
    return QString::fromRawData(text.constData(), length);
}

// One 4-character step once the reply already holds `range(0)` characters. What remains linear in the
// reply is the check that the new text begins with the old one (a memory compare).
void StreamStepAtReplyLength(benchmark::State &state)
{
    const QString text = MarkdownSamples::prose(state.range(0) + 4096);
    MarkdownStreamParser stream;
    qsizetype end = state.range(0);
    stream.update(prefix(text, end));
    for (auto _ : state) {
        end += 4;
        if (end > text.size()) {
            state.PauseTiming();
            end = state.range(0);
            stream.update(prefix(text, end));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(stream.update(prefix(text, end)));
    }
}
BENCHMARK(StreamStepAtReplyLength)->Arg(1024)->Arg(30 * 1024)->Arg(300 * 1024)->Unit(benchmark::kMicrosecond);

void InlineLine(benchmark::State &state)
{
    const QString line = QStringLiteral("Some **bold** words, some *emphasis*, a `code span` and a [link](https://example.com/page) ~~gone~~.");
    for (auto _ : state)
        benchmark::DoNotOptimize(InlineMarkdown::toRichText(InlineMarkdown::parse(line), {"#5B9BFF", "IBM Plex Mono"}));
}
BENCHMARK(InlineLine)->Unit(benchmark::kMicrosecond);

void HighlightCode(benchmark::State &state)
{
    const QString code = MarkdownSamples::code(state.range(0));
    const SyntaxPalette palette = SyntaxPalette::designed(Qt::white, Qt::gray, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntaxHighlighter::highlight(code, SyntaxLanguage::Python, palette));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(HighlightCode)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
