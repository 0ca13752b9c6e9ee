// What the chat store costs the main thread: loading a large history at start-up, saving after one new
// message, and computing the sorted and pinned conversation lists.
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString conversationsKey = QStringLiteral("tavo_conversations");

// `count` conversations of `messagesEach` messages whose texts total about `totalBytes` of JSON.
QList<Conversation> history(int count, int messagesEach, qsizetype totalBytes)
{
    const qsizetype textLength = totalBytes / (qsizetype(count) * messagesEach);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-400);
    QList<Conversation> conversations;
    for (int c = 0; c < count; ++c) {
        Conversation conversation{QUuid::createUuid(), QStringLiteral("Chat %1").arg(c), {}, start.addSecs(c * 3600),
                                  start.addSecs(c * 3600 + (c * 7919) % 86400), false};
        conversation.isPinned = c % 10 == 0 ? std::optional(true) : std::nullopt;
        for (int m = 0; m < messagesEach; ++m) {
            ChatMessage message{.content = QString(textLength, QChar(u'a' + m % 26)), .isUser = m % 2 == 0,
                                .timestamp = conversation.createdAt.addSecs(m)};
            if (!message.isUser) {
                message.modelId = QStringLiteral("model");
                message.generatedTokenCount = textLength / 4;
            }
            conversation.messages.append(message);
        }
        conversations.append(conversation);
    }
    return conversations;
}

struct StoredHistory {
    QTemporaryDir config;
    QTemporaryDir data;

    explicit StoredHistory(const QList<Conversation> &conversations)
    {
        UserDefaults defaults(config.path());
        defaults.setData(conversationsKey,
                         JsonFields::encodeList(conversations, DateForm::SecondsSince2001, QJsonDocument::Compact));
    }
};

// Start-up: the settings domain reads its values, the view model decodes the list and builds its lists.
void Load500ConversationsOf10MB(benchmark::State &state)
{
    StoredHistory stored(history(500, 20, 10 * 1024 * 1024));
    for (auto _ : state) {
        UserDefaults defaults(stored.config.path());
        ChatViewModel viewModel(defaults, stored.data.path());
        benchmark::DoNotOptimize(viewModel.conversations().size());
    }
}
BENCHMARK(Load500ConversationsOf10MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The main thread's share of a save after one new message in a 10 MB history; the encoding and the
// write happen on worker threads and are waited for outside the measurement.
void SaveAfterOneNewMessage(benchmark::State &state)
{
    StoredHistory stored(history(500, 20, 10 * 1024 * 1024));
    UserDefaults defaults(stored.config.path());
    ChatViewModel viewModel(defaults, stored.data.path());
    viewModel.selectConversation(viewModel.conversations().at(250).id);
    for (auto _ : state) {
        viewModel.appendMessage(ChatMessage{.content = QStringLiteral("One more question"), .isUser = true});
        viewModel.saveMessages();
        state.PauseTiming();
        viewModel.waitForPendingWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(SaveAfterOneNewMessage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// The whole background work of that save: encoding 10 MB and handing it to the settings domain.
void SaveAfterOneNewMessageUntilEncoded(benchmark::State &state)
{
    StoredHistory stored(history(500, 20, 10 * 1024 * 1024));
    UserDefaults defaults(stored.config.path());
    ChatViewModel viewModel(defaults, stored.data.path());
    viewModel.selectConversation(viewModel.conversations().at(250).id);
    for (auto _ : state) {
        viewModel.appendMessage(ChatMessage{.content = QStringLiteral("One more question"), .isUser = true});
        viewModel.saveMessages();
        viewModel.waitForPendingWrites();
    }
}
BENCHMARK(SaveAfterOneNewMessageUntilEncoded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void SortedAndPinnedListsOf5000(benchmark::State &state)
{
    QTemporaryDir config, data;
    UserDefaults defaults(config.path());
    ChatViewModel viewModel(defaults, data.path());
    viewModel.setConversations(history(5000, 2, 5000 * 2 * 200));
    for (auto _ : state) {
        benchmark::DoNotOptimize(viewModel.sortedConversations().size());
        benchmark::DoNotOptimize(viewModel.pinnedConversations().size());
    }
}
BENCHMARK(SortedAndPinnedListsOf5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The view model also reaches the shared stores (provider and model settings, the keyring): keep them
    // in a scratch location, away from the settings and keys of whoever runs the benchmark.
    TestEnvironment scratch;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
