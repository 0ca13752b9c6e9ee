// What the run tool pays to keep the end of a program's output for the model: the last 4,000 characters
// (whole user-perceived characters) of 10 MB of output.
#include "core/Graphemes.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;
constexpr qsizetype modelTail = 4000;

QString repeatedTo(const QString &line, qsizetype size)
{
    QString text = line.repeated(size / line.size() + 1);
    text.truncate(size);
    return text;
}

void TailOfTenMegabytes(benchmark::State &state, const QString &line)
{
    const QString output = repeatedTo(line, tenMegabytes);
    for (auto _ : state) {
        QString tail = Graphemes::suffix(output, modelTail);
        benchmark::DoNotOptimize(tail);
    }
}

// A build log: ASCII lines.
BENCHMARK_CAPTURE(TailOfTenMegabytes, log_lines,
                  QStringLiteral("[ 42%] Building CXX object src/CMakeFiles/core.dir/runner.cpp.o (warning: none)\n"))
    ->Unit(benchmark::kMillisecond);
// Accented text, emoji with joiners and skin tones, flags, ideographs.
BENCHMARK_CAPTURE(TailOfTenMegabytes, mixed_scripts,
                  QString::fromUtf8("Café crème — 👩‍👩‍👧 🇫🇷 👍🏽 e\u0301 中文输出 한국어 Ελληνικά кириллица\n"))
    ->Unit(benchmark::kMillisecond);
// One endless line of ideographs: no line breaks to start from.
BENCHMARK_CAPTURE(TailOfTenMegabytes, one_line_of_ideographs, QString::fromUtf8("输出没有换行的中文文本"))
    ->Unit(benchmark::kMillisecond);
// One endless line of flags: their letters pair up from the start of the run, which is only counted to.
BENCHMARK_CAPTURE(TailOfTenMegabytes, one_line_of_flags, QString::fromUtf8("🇫🇷🇩🇪🇯🇵🇧🇷"))
    ->Unit(benchmark::kMillisecond);
// One endless line of emoji: no character that starts a fresh context.
BENCHMARK_CAPTURE(TailOfTenMegabytes, one_line_of_emoji, QString::fromUtf8("👩‍👩‍👧👍🏽"))
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
