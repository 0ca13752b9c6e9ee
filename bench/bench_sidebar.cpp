// What the sidebar, the search palette and the share sheet cost on large stores. Targets: the date titles
// of a 5,000-chat history in at most 2 ms; the palette over 1,000 chats of 30 messages of 800 characters
// of capitalised prose (held compressed) opens in at most 100 ms, filters with a keystroke's 95th percentile
// at most 30 ms, and holds at most 5 MB more heap while open; a 10 MB chat is encoded as Markdown
// and as JSON in at most 200 ms each (off the interface thread; the figures are of the work itself).
#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "app/ChatViewModel.h"
#include "app/ConversationListModel.h"
#include "platform/UserDefaults.h"
#include "views/window/palette/SearchPaletteModel.h"
#include "views/window/sidebar/ChatHistoryBuckets.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Ordinary prose as people write it: capitalised sentences, names, and words of other scripts among the
// English ones (accented Latin, Turkish, German, Greek, Cyrillic, Chinese and Japanese, emoji), so that a
// search finds and misses as it would in real chats and every text needs more than ASCII to match.
const QStringList words{"the", "plan", "water", "garden", "report", "budget", "function", "window", "river",
                        "music", "travel", "kitchen", "engine", "theory", "market", "summer", "letter", "paper",
                        "island", "signal", "forest", "coffee", "planet", "bridge", "memory", "silver", "and",
                        "of", "to", "in", "is", "for", "with", "was", "that", "on", "by", "from"};
const QStringList otherWords{"Café", "naïve", "Größe", "Straße", "İstanbul", "ılık", "Λόγος", "σοφίας",
                             "Москва", "река", "東京", "学校の", "データ", "🙂", "Ærø", "Zürich", "Ñandú"};
const QStringList names{"Anna", "Paris", "Monday", "Tavo", "Berlin", "Kumar", "October", "Linux"};

QString sentence(QRandomGenerator &random)
{
    const int length = 6 + random.bounded(10);
    QString text;
    for (int i = 0; i < length; ++i) {
        const int pick = random.bounded(100);
        QString word = pick < 6 ? otherWords.at(random.bounded(int(otherWords.size())))
                     : pick < 10 ? names.at(random.bounded(int(names.size())))
                                 : words.at(random.bounded(int(words.size())));
        if (i == 0)
            word[0] = word.at(0).toUpper();
        text += word + (i + 1 < length ? QStringLiteral(" ") : QStringLiteral(". "));
    }
    return text;
}

QString prose(QRandomGenerator &random, qsizetype length)
{
    QString text;
    text.reserve(length + 120);
    while (text.size() < length)
        text += sentence(random);
    text.truncate(text.at(length - 1).isHighSurrogate() ? length - 1 : length); // never half an emoji
    return text;
}

QList<Conversation> chats(int count, int messagesEach, qsizetype charactersEach)
{
    QRandomGenerator random(7);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<Conversation> list;
    for (int i = 0; i < count; ++i) {
        Conversation chat{QUuid::createUuid(), prose(random, 30), {}, now.addSecs(-3600LL * i), now.addSecs(-3600LL * i)};
        for (int m = 0; m < messagesEach; ++m)
            chat.messages.append(ChatMessage{.content = prose(random, charactersEach), .isUser = m % 2 == 0});
        chat.messages = withCompressedText(chat.messages); // as the application keeps a chat it is not showing
        list.append(chat);
    }
    return list;
}

// 5,000 history rows, one every 3 hours back from now: every kind of date title, 24 months of them.
void BucketTitles5000(benchmark::State &state)
{
    QList<ConversationRow> rows;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 5000; ++i)
        rows.append(ConversationRow{.id = QUuid::createUuid(), .updatedAt = now.addSecs(-3 * 3600LL * i)});
    for (auto _ : state) {
        const auto buckets = ChatHistoryBuckets::dateBuckets(rows, HistoryCalendar::system());
        benchmark::DoNotOptimize(buckets.size());
    }
}
BENCHMARK(BucketTitles5000)->Unit(benchmark::kMillisecond);

struct PaletteStore {
    QTemporaryDir config;
    QTemporaryDir data;
    UserDefaults defaults{config.path()};
    ChatViewModel viewModel{defaults, data.path()};

    PaletteStore()
    {
        viewModel.waitForConversationsLoaded();
        viewModel.setConversations(chats(1000, 30, 800));
    }
};

PaletteStore &paletteStore()
{
    static PaletteStore store;
    return store;
}

double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(std::min(values.size() - 1, values.size() * percent / 100));
}

// Opening: the entries for the empty query. The heap the open palette holds is measured with a query typed.
void PaletteOpen1000Chats(benchmark::State &state)
{
    PaletteStore &store = paletteStore();
    double heapOpenMb = 0;
    for (auto _ : state) {
        const double heapBefore = heapInUseMegabytes();
        SearchPaletteModel palette;
        palette.setViewModel(&store.viewModel);
        benchmark::DoNotOptimize(palette.count());
        state.PauseTiming();
        palette.setSearchText(QStringLiteral("garden"));
        heapOpenMb = std::max(heapOpenMb, heapInUseMegabytes() - heapBefore);
        state.ResumeTiming();
    }
    state.counters["heap_open_MB"] = heapOpenMb;
}
BENCHMARK(PaletteOpen1000Chats)->Unit(benchmark::kMillisecond);

// Typing queries one key at a time, each followed by clearing the field: words that many messages hold,
// words that none does, and words of other scripts in another case than they were written in. Each
// keystroke is timed; the heap is measured after each against the heap before the palette opened.
void PaletteKeystroke1000Chats(benchmark::State &state)
{
    PaletteStore &store = paletteStore();
    const double heapBefore = heapInUseMegabytes();
    SearchPaletteModel palette;
    palette.setViewModel(&store.viewModel);
    const QStringList queries{"summer garden", "zebra", "Planet Anna", "STRASSE", "ΛΌΓΟΣ", "москва"};
    std::vector<double> keystrokeMs;
    double heapOpenMb = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        for (const QString &query : queries) {
            for (qsizetype length = 1; length <= query.size(); ++length) {
                clock.start();
                palette.setSearchText(query.left(length));
                keystrokeMs.push_back(clock.nsecsElapsed() / 1e6);
                heapOpenMb = std::max(heapOpenMb, heapInUseMegabytes() - heapBefore);
            }
            palette.setSearchText(QString());
        }
    }
    state.counters["keystrokes"] = double(keystrokeMs.size());
    state.counters["median_ms"] = percentile(keystrokeMs, 50);
    state.counters["p95_ms"] = percentile(keystrokeMs, 95);
    state.counters["heap_open_MB"] = heapOpenMb;
}
BENCHMARK(PaletteKeystroke1000Chats)->Unit(benchmark::kMillisecond);

// One chat of about 10 MB: 1,250 messages of 8,000 characters.
const Conversation &tenMegabyteChat()
{
    static const Conversation chat = chats(1, 1250, 8000).first();
    return chat;
}

void ExportMarkdown10MB(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ChatViewModel::exportConversationMarkdown(tenMegabyteChat()).toUtf8().size());
}
BENCHMARK(ExportMarkdown10MB)->Unit(benchmark::kMillisecond);

void ExportJSON10MB(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ChatViewModel::exportConversationJSON(tenMegabyteChat())->size());
}
BENCHMARK(ExportJSON10MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
