// What the statistics cost on the interface thread: recording a streamed piece beside a long stored history,
// loading that history at start, recomputing every card of the statistics page over a month, and painting
// a chart.
#include "BenchMain.h"
#include "platform/UserDefaults.h"
#include "stats/StatisticsTracker.h"
#include "support/TestEnvironment.h"
#include "views/statistics/CostFigures.h"
#include "views/statistics/StatisticsChart.h"
#include "views/statistics/StatisticsDateRange.h"
#include "views/statistics/UsageHistoryFigures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
const QDateTime start = QDateTime(QDate(2026, 11, 1), QTime(8, 0));
const QStringList models{"gpt-5.5", "claude-sonnet-4.5", "llama3.2", "qwen3:8b"};

// `count` events spread evenly over `days` days from `start`, in time order.
template <typename Event, typename Make>
QByteArray storedEvents(qsizetype count, int days, Make make)
{
    QList<Event> events;
    events.reserve(count);
    const qint64 step = qint64(days) * 86400000 / std::max<qsizetype>(count, 1);
    for (qsizetype i = 0; i < count; ++i)
        events.append(make(start.addMSecs(i * step), models[i % models.size()], i));
    return JsonFields::encodeList(events, DateForm::SecondsSince2001, QJsonDocument::Compact);
}

void storeHistory(UserDefaults &defaults, qsizetype tokenEvents, qsizetype promptEvents, int days)
{
    defaults.setData(StatisticsTracker::tokenEventKey,
                     storedEvents<TokenUsageEvent>(tokenEvents, days, [](const QDateTime &at, const QString &model, qsizetype i) {
                         return TokenUsageEvent{QUuid::createUuid(), at, model, 1 + i % 7};
                     }));
    defaults.setData(StatisticsTracker::eventsKey,
                     storedEvents<PromptEvent>(promptEvents, days, [](const QDateTime &at, const QString &model, qsizetype) {
                         return PromptEvent{QUuid::createUuid(), at, model};
                     }));
}

double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(fraction * double(samples.size())))];
}

// One streamed piece recorded beside 200,000 stored token events. Every hundredth piece comes right after
// the list was handed to the writer (as happens every two seconds of a real stream), so those pieces show
// what appending costs while a snapshot of the history is being written.
void RecordStreamedPiece(benchmark::State &state)
{
    TestEnvironment environment;
    auto defaults = environment.openDefaults();
    storeHistory(*defaults, 200000, 0, 30);
    QDateTime now = start.addDays(31);
    StatisticsTracker tracker(*defaults, environment.dataHome(), [&now] { return now; });
    tracker.waitUntilLoaded();
    tracker.setCurrentGeneratingModel(models[0]);
    std::vector<double> micros;
    for (auto _ : state) {
        if (micros.size() % 100 == 1) {
            state.PauseTiming();
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < StatisticsTracker::tokenWriteIntervalMs + 100)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50); // the write timer fires
            state.ResumeTiming();
        }
        now = now.addMSecs(20);
        QElapsedTimer timer;
        timer.start();
        tracker.recordGeneratedCharacters(17);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    tracker.saveNow();
    state.counters["p50_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
}
BENCHMARK(RecordStreamedPiece)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The tracker created on 200,000 stored token events and 20,000 prompt events, until they have arrived;
// the counter is what creating it costs the interface thread (the reading runs on a worker).
void LoadHistory(benchmark::State &state)
{
    TestEnvironment environment;
    auto defaults = environment.openDefaults();
    storeHistory(*defaults, 200000, 20000, 365);
    double creatingMs = 0;
    for (auto _ : state) {
        QElapsedTimer creating;
        creating.start();
        StatisticsTracker tracker(*defaults, environment.dataHome());
        creatingMs += double(creating.nsecsElapsed()) / 1e6;
        tracker.waitUntilLoaded();
        benchmark::DoNotOptimize(tracker.isLoaded());
    }
    state.counters["creating_ms"] = creatingMs / double(state.iterations());
}
BENCHMARK(LoadHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Every card of both tabs recomputed for a new 31-day range over 1,000,000 token and 100,000 prompt events.
void RedrawAllCards(benchmark::State &state)
{
    TestEnvironment environment;
    auto defaults = environment.openDefaults();
    storeHistory(*defaults, 1000000, 100000, 31);
    QDateTime now = start.addDays(31);
    StatisticsTracker tracker(*defaults, environment.dataHome(), [&now] { return now; });
    tracker.waitUntilLoaded();
    StatisticsDateRange range(tracker);
    UsageHistoryFigures usage(tracker);
    CostFigures cost(tracker);
    usage.setRange(&range);
    cost.setRange(&range);
    int shift = 0;
    for (auto _ : state) {
        shift = 1 - shift; // a new range each time: 31 days, then 32
        range.setDays(start.date().addDays(-shift), start.date().addDays(30));
        benchmark::DoNotOptimize(cost.totalTokens() + usage.totalPrompts());
    }
}
BENCHMARK(RedrawAllCards)->Unit(benchmark::kMillisecond)->Iterations(20);

// One paint of the tokens-per-day chart of a 31-day range, card-sized.
void PaintDayChart(benchmark::State &state)
{
    StatisticsChart chart;
    chart.setSize({720, 130});
    chart.setKind(StatisticsChart::Kind::TokensPerDay);
    QVariantList days;
    for (int day = 0; day < 31; ++day)
        days.append(QVariantMap{{"day", start.date().addDays(day).toString(Qt::ISODate)}, {"value", 100 + (day * 37) % 300}});
    chart.setDays(days);
    chart.setLineColor(Qt::green);
    chart.setBackgroundColor(Qt::white);
    chart.setGridColor(Qt::gray);
    chart.setLabelColor(Qt::darkGray);
    QImage image(720, 130, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        chart.paint(&painter);
    }
}
BENCHMARK(PaintDayChart)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace

int main(int argc, char **argv)
{
    // The figures reach the shared model preferences: keep them in a scratch place.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<QGuiApplication, TestEnvironment>(argc, argv);
}
