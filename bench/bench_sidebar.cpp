// What the sidebar, the search palette and the share sheet cost on large stores. Targets: the date titles
// of a 5,000-chat history in at most 2 ms; the palette over 1,000 chats of 30 messages of 800 characters
// opens in at most 100 ms and filters in at most 30 ms per keystroke; a 10 MB chat is encoded as Markdown
// and as JSON in at most 200 ms each (off the interface thread; the figures are of the work itself).
#include "BenchMain.h"
#include "app/ChatViewModel.h"
#include "app/ConversationListModel.h"
#include "platform/UserDefaults.h"
#include "views/window/palette/SearchPaletteModel.h"
#include "views/window/sidebar/ChatHistoryBuckets.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Words of ordinary prose, so that a search finds and misses as it would in real chats.
const QStringList words{"the", "plan", "water", "garden", "report", "budget", "function", "window", "river",
                        "music", "travel", "kitchen", "engine", "theory", "market", "summer", "letter", "paper",
                        "island", "signal", "forest", "coffee", "planet", "bridge", "memory", "silver"};

QString prose(QRandomGenerator &random, qsizetype length)
{
    QString text;
    text.reserve(length + 10);
    while (text.size() < length)
        text += words.at(random.bounded(int(words.size()))) + QLatin1Char(' ');
    text.truncate(length);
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

// Opening: the entries for the empty query and every chat's text read once.
void PaletteOpen1000Chats(benchmark::State &state)
{
    PaletteStore &store = paletteStore();
    for (auto _ : state) {
        SearchPaletteModel palette;
        palette.setViewModel(&store.viewModel);
        benchmark::DoNotOptimize(palette.count());
    }
}
BENCHMARK(PaletteOpen1000Chats)->Unit(benchmark::kMillisecond);

// Typing "summer garden" one key at a time, then a word no message holds; the time per keystroke.
void PaletteKeystroke1000Chats(benchmark::State &state)
{
    PaletteStore &store = paletteStore();
    SearchPaletteModel palette;
    palette.setViewModel(&store.viewModel);
    const QStringList queries{"summer garden", "zebra"};
    qsizetype keystrokes = 0;
    for (auto _ : state) {
        for (const QString &query : queries) {
            for (qsizetype length = 1; length <= query.size(); ++length) {
                palette.setSearchText(query.left(length));
                ++keystrokes;
            }
            palette.setSearchText(QString());
        }
    }
    state.counters["ms_per_keystroke"] =
        benchmark::Counter(double(keystrokes) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
