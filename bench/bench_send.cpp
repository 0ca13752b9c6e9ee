// A long reply streaming into a long chat: the chat already holds 1 MB in 500 messages, and a reply of
// 200 KB arrives from the Tavo service (a loopback server on its own thread) in 2,000 events, paced so
// that the typewriter keeps up. The main thread's CPU time is sampled at every change of the transcript
// and summed per tenth of the reply; each tenth is 200 events. The work per event must not grow with
// the reply: the last tenth may cost at most 1.5 times the first, and every tenth under 1 ms per event.

#include "app/ChatModelFixture.h"
#include "chat/WebSearchStore.h"
#include "support/ScriptedServerThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <ctime>
#include <vector>

namespace {

constexpr int eventCount = 2000;
constexpr int eventChars = 100; // 2,000 × 100 characters = 200 KB
constexpr int tenths = 10;

double mainThreadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QList<ChatMessage> earlierChat()
{
    QList<ChatMessage> messages;
    const QString filler = QStringLiteral("A sentence of an earlier exchange that fills the chat. ").repeated(37);
    for (int i = 0; i < 500; ++i)
        messages.append(ChatMessage{.content = filler.left(2048), .isUser = i % 2 == 0});
    return messages;
}

QByteArray event(int index)
{
    QString text = QStringLiteral("word%1 ").arg(index % 10).repeated(eventChars / 6 + 1).left(eventChars - 1) + u'\n';
    const QJsonObject chunk{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", text}}}}}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

// The loopback Tavo service, living on a thread of its own so that serving costs the main thread nothing.
void scriptTavoService(ScriptedHttpServer &server)
{
    server.script("GET", "/v1/models", {ScriptedResponse::json(200, R"({"data":[{"id":"gpt-5.5"}]})")});
    ScriptedResponse reply = ScriptedResponse::eventStream({});
    for (int i = 0; i < eventCount; ++i)
        reply.pieces.append(event(i));
    reply.pieces.append("data: [DONE]\n\n");
    reply.pause = std::chrono::milliseconds(6);
    server.script("POST", "/v1/chat/completions", {reply});
}

void BM_StreamLongReplyIntoLongChat(benchmark::State &state)
{
    for (auto _ : state) {
        ScriptedServerThread server(scriptTavoService);
        TestEnvironment env;
        TavoServiceOnLoopback onLoopback(server.url("/v1"));
        env.credentials().write("tavodevs-api-key", "key");
        std::unique_ptr<UserDefaults> defaults = env.openDefaults();
        ProviderLogoStore logos(env.dataHome() + "/ProviderLogos");
        CustomProviderStore providers(*defaults, env.credentials(), logos, env.dataHome());
        ModelPreferencesStore preferences(*defaults);
        WebSearchStore::shared().setEnabled(false);
        ChatViewModel chat(*defaults, env.dataHome(), ModelSources{providers, preferences});
        chat.fetchModels();
        while (chat.chatModels().isEmpty() || chat.isLoadingModels())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        chat.selectModel("gpt-5.5");
        chat.setMessages(earlierChat());
        chat.saveMessages();

        // Main-thread CPU time at the moment each length of the reply was shown.
        std::vector<std::pair<qsizetype, double>> samples;
        samples.reserve(10000);
        QObject::connect(&chat, &ChatViewModel::messagesChanged, &chat, [&] {
            if (chat.activeTypingMessageId())
                samples.emplace_back(chat.messages().last().content.size(), mainThreadCPUSeconds());
        });
        chat.setInputText("Write a long answer.");
        const double start = mainThreadCPUSeconds();
        chat.startSend();
        while (chat.isGenerating())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(mainThreadCPUSeconds() - start);

        const qsizetype total = chat.messages().last().content.size();
        if (total != qsizetype(eventCount) * eventChars)
            state.SkipWithError("the reply did not arrive whole");
        std::vector<double> tenthSeconds(tenths, 0.0);
        // From the first text shown on: what came before is the request, not the stream.
        double previous = samples.empty() ? start : samples.front().second;
        for (const auto &[shown, cpu] : samples) {
            const int tenth = std::min<int>(tenths - 1, int(shown * tenths / std::max<qsizetype>(total, 1)));
            tenthSeconds[tenth] += cpu - previous;
            previous = cpu;
        }
        const double perEvent = double(eventCount / tenths);
        state.counters["first_tenth_us_per_event"] = tenthSeconds.front() / perEvent * 1e6;
        state.counters["last_tenth_us_per_event"] = tenthSeconds.back() / perEvent * 1e6;
        state.counters["max_tenth_us_per_event"] = *std::max_element(tenthSeconds.begin(), tenthSeconds.end()) / perEvent * 1e6;
        state.counters["last_over_first"] = tenthSeconds.back() / tenthSeconds.front();
        state.counters["display_updates"] = double(samples.size());
        WebSearchStore::shared().setEnabled(true);
    }
}
BENCHMARK(BM_StreamLongReplyIntoLongChat)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
