// Reading reply prose and colouring code: a whole reply, a reply streamed in small steps (whose cost per
// step must not grow with the reply), one long line full of each character that opens inline markup
// (linear, as a plain line), and code of growing size (linear).
#include "BenchMain.h"
#include "MarkdownSamples.h"
#include "views/chat/InlineMarkdown.h"
#include "views/chat/MarkdownBlockModel.h"
#include "views/chat/MarkdownLineParser.h"
#include "workspace/SyntaxHighlighter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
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

// One line of about `size` characters made of a repeated piece: plain words, or a piece full of one
// character that opens inline markup, most of them never closed.
const QList<std::pair<const char *, QString>> &lineKinds()
{
    static const QList<std::pair<const char *, QString>> kinds{
        {"plain", QStringLiteral("lorem ipsum dolor sit amet, ")},
        {"lt", QStringLiteral("<div class=\"c\"><a href=\"/p?q=1\">x</a><br/><<a:b <x@y.z <")},
        {"star", QStringLiteral("*a **b ***c _d __e ~f ~~g a*b* ")},
        {"backtick", QStringLiteral("`a ``b ```c ````d `````e ")},
        {"bracket", QStringLiteral("[a](b [c]( ![d](e (f \"g [[h] ](i (j) ")},
        {"backslash", QStringLiteral("\\*\\[\\`\\\\ \\<a \\ x\\")},
    };
    return kinds;
}

QString lineOf(const QString &piece, qsizetype size)
{
    QString line;
    line.reserve(size + piece.size());
    while (line.size() < size)
        line += piece;
    return line;
}

double secondsToParse(const QString &line)
{
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(InlineMarkdown::parse(line));
    return timer.nsecsElapsed() / 1e9;
}

// A 1 MB line of each kind; `times_plain` is its time over the plain line's (best of three each).
void InlineMegabyteLine(benchmark::State &state)
{
    const auto &[name, piece] = lineKinds().at(state.range(0));
    const QString line = lineOf(piece, 512 * 1024); // 1 MB of UTF-16
    const QString plain = lineOf(lineKinds().first().second, line.size());
    double plainSeconds = 1e9;
    double lineSeconds = 1e9;
    for (int i = 0; i < 3; ++i) {
        plainSeconds = std::min(plainSeconds, secondsToParse(plain));
        lineSeconds = std::min(lineSeconds, secondsToParse(line));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(InlineMarkdown::parse(line));
    state.SetLabel(name);
    state.counters["times_plain"] = lineSeconds / plainSeconds;
    state.SetBytesProcessed(state.iterations() * line.size() * 2);
}
BENCHMARK(InlineMegabyteLine)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The rows of a reply that is one line of markup-like text, streamed 16 characters a step: the time of the
// steps while the line holds its first 32 KB, and of as many steps once it holds 512 KB.
void StreamedLongLineStep(benchmark::State &state)
{
    constexpr qsizetype window = 32 * 1024;
    constexpr qsizetype step = 16;
    const QString line = lineOf(lineKinds().at(1).second, 512 * 1024 + window);
    const qsizetype from = state.range(0) == 0 ? 0 : 512 * 1024;
    for (auto _ : state) {
        state.PauseTiming();
        MarkdownBlockModel model;
        model.setText(prefix(line, from + step));
        state.ResumeTiming();
        for (qsizetype end = from + 2 * step; end <= from + window; end += step)
            model.setText(prefix(line, end));
    }
    state.SetLabel(state.range(0) == 0 ? "at its start" : "at 512 KB");
    state.counters["per_step"] = benchmark::Counter(double(window / step - 1), benchmark::Counter::kIsIterationInvariantRate
                                                                                  | benchmark::Counter::kInvert);
}
BENCHMARK(StreamedLongLineStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

int main(int argc, char **argv)
{
    // The rows' rich text names the fonts of code spans, which asks the application's font database.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<QGuiApplication>(argc, argv);
}
