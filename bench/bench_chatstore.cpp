// What the chat store costs: reading 5,000 realistic chats at start-up, and saving after one new message
// (the main thread's share, the whole write, and the bytes written against the size of the chat saved).
// Targets: a save after one new message in a 5,000-chat store writes at most twice that chat's size and
// costs the main thread at most 5 ms.
#include "BenchMain.h"
#include "app/ChatViewModel.h"
#include "core/ConversationFiles.h"
#include "core/InPlaceJson.h"
#include "platform/UserDefaults.h"
#include "support/RealisticChats.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString conversationsKey = QStringLiteral("tavo_conversations");

// Bytes this process has handed to write() so far, from /proc/self/io.
qint64 bytesWrittenSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

struct StoredHistory {
    QTemporaryDir config;
    QTemporaryDir data;

    explicit StoredHistory(int count)
    {
        UserDefaults defaults(config.path());
        ConversationFiles chats(defaults, conversationsKey, data.path());
        chats.read();
        chats.write(RealisticChats::make(count, 18 * 1024));
        chats.waitForWrites();
    }
};

const StoredHistory &history5000()
{
    static const StoredHistory stored(5000);
    return stored;
}

// Start-up: from opening the settings until the stored chats are shown.
void Load5000Chats(benchmark::State &state)
{
    const StoredHistory &stored = history5000();
    for (auto _ : state) {
        UserDefaults defaults(stored.config.path());
        ChatViewModel viewModel(defaults, stored.data.path());
        viewModel.waitForConversationsLoaded();
        benchmark::DoNotOptimize(viewModel.conversations().size());
    }
}
BENCHMARK(Load5000Chats)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One thread decoding 500 realistic chat files (about 12 MB): read in place as the store reads them, and
// through Qt's documents for comparison; the counter is megabytes per second.
// The stored form of 500 realistic chats, one file each.
const QList<QByteArray> &chatFiles()
{
    static const QList<QByteArray> files = [] {
        QList<QByteArray> made;
        for (const Conversation &chat : RealisticChats::make(500, 18 * 1024))
            made << RealisticChats::storedForm({chat}).sliced(1).chopped(1); // one object, without the list around it
        return made;
    }();
    return files;
}

void DecodeChatFiles(benchmark::State &state, bool inPlace)
{
    const QList<QByteArray> &files = chatFiles();
    qint64 bytes = 0;
    for (const QByteArray &file : files)
        bytes += file.size();
    for (auto _ : state) {
        for (const QByteArray &file : files) {
            if (inPlace) {
                const InPlaceJson document(file, InPlaceJson::InvalidUtf8::Refuse);
                benchmark::DoNotOptimize(fromJson<Conversation>(document.root()));
            } else {
                benchmark::DoNotOptimize(fromJson<Conversation>(QJsonDocument::fromJson(file).object()));
            }
        }
    }
    state.counters["MB_per_s"] = benchmark::Counter(double(bytes) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(DecodeChatFiles, InPlace, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeChatFiles, QtDocument, false)->Unit(benchmark::kMillisecond)->UseRealTime();

// The one-time conversion of an older installation's single value of 5,000 chats into files.
void ConvertOlderSingleValueOf5000Chats(benchmark::State &state)
{
    const QByteArray older = RealisticChats::storedForm(RealisticChats::make(5000, 18 * 1024));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir config, data;
        {
            UserDefaults defaults(config.path());
            defaults.setData(conversationsKey, older);
        }
        state.ResumeTiming();
        UserDefaults defaults(config.path());
        ConversationFiles chats(defaults, conversationsKey, data.path());
        benchmark::DoNotOptimize(chats.read());
    }
}
BENCHMARK(ConvertOlderSingleValueOf5000Chats)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A chat of about 24 KB in the middle of the 5,000, open and saved after one new message.
struct OpenChat {
    UserDefaults defaults{history5000().config.path()};
    ChatViewModel viewModel{defaults, history5000().data.path()};

    OpenChat()
    {
        viewModel.waitForConversationsLoaded();
        viewModel.selectConversation(viewModel.conversations().at(2500).id);
        viewModel.waitForPendingWrites();
    }

    void addMessage()
    {
        viewModel.appendMessage(ChatMessage{.content = QStringLiteral("One more question"), .isUser = true});
    }

    qint64 openChatBytes() const
    {
        return toJsonBytes(viewModel.conversations().at(2500));
    }

    static qint64 toJsonBytes(const Conversation &conversation)
    {
        return RealisticChats::storedForm({conversation}).size();
    }
};

// The main thread's share of the save; the rest happens on workers and is waited for outside the measurement.
void SaveAfterOneNewMessage(benchmark::State &state)
{
    OpenChat chat;
    for (auto _ : state) {
        chat.addMessage();
        chat.viewModel.saveMessages();
        state.PauseTiming();
        chat.viewModel.waitForPendingWrites();
        chat.defaults.flush();
        state.ResumeTiming();
    }
}
BENCHMARK(SaveAfterOneNewMessage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// The whole save, until it is durable, and the bytes it wrote against the size of the chat saved.
void SaveAfterOneNewMessageUntilDurable(benchmark::State &state)
{
    OpenChat chat;
    qint64 written = 0;
    for (auto _ : state) {
        chat.addMessage();
        const qint64 before = bytesWrittenSoFar();
        chat.viewModel.saveMessages();
        chat.viewModel.waitForPendingWrites();
        chat.defaults.flush();
        written += bytesWrittenSoFar() - before;
    }
    state.counters["written_per_save_KB"] = written / 1024.0 / state.iterations();
    state.counters["chat_KB"] = chat.openChatBytes() / 1024.0;
}
BENCHMARK(SaveAfterOneNewMessageUntilDurable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void SortedAndPinnedListsOf5000(benchmark::State &state)
{
    QTemporaryDir config, data;
    UserDefaults defaults(config.path());
    ChatViewModel viewModel(defaults, data.path());
    viewModel.waitForConversationsLoaded();
    viewModel.setConversations(RealisticChats::make(5000, 2 * 1024));
    for (auto _ : state) {
        benchmark::DoNotOptimize(viewModel.sortedConversations().size());
        benchmark::DoNotOptimize(viewModel.pinnedConversations().size());
    }
}
BENCHMARK(SortedAndPinnedListsOf5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The view model also reaches the shared stores (provider and model settings, the keyring): keep them
    // in a scratch location, away from the settings and keys of whoever runs the benchmark.
    return runBenchmarks<QCoreApplication, TestEnvironment>(argc, argv);
}
