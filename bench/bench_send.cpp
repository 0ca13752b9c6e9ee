// Long replies streaming into a long chat: the chat already holds 1 MB in 500 messages, and a reply arrives
// from the Tavo service (a loopback server on its own thread) in events of 100 characters, paced so that the
// typewriter keeps up. The main thread's CPU time is sampled at every change of the transcript and summed
// per tenth of the reply. The work per event must not grow with the reply: the last tenth may cost at most
// 1.5 times the first, and every tenth under 1 ms per event.
//
// Three replies: 200 KB of prose; 1 MB of prose; 1 MB that writes one file, which the workspace follows
// at every displayed step.

#include "BenchMain.h"
#include "ThreadCpuTime.h"
#include "app/ChatModelFixture.h"
#include "chat/WebSearchStore.h"
#include "support/ScriptedServerThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <numeric>
#include <vector>

namespace {

constexpr int eventChars = 100;
constexpr int tenths = 10;

double mainThreadCPUSeconds()
{
    return threadCpuMilliseconds() / 1e3;
}

QList<ChatMessage> earlierChat()
{
    QList<ChatMessage> messages;
    const QString filler = QStringLiteral("A sentence of an earlier exchange that fills the chat. ").repeated(37);
    for (int i = 0; i < 500; ++i)
        messages.append(ChatMessage{.content = filler.left(2048), .isUser = i % 2 == 0});
    return messages;
}

// One line of exactly eventChars characters, its line feed included.
QString line(const QString &text)
{
    return text.leftJustified(eventChars - 1, u' ', true) + u'\n';
}

QStringList prose(int events)
{
    QStringList texts;
    for (int i = 0; i < events; ++i)
        texts << line(QStringLiteral("word%1 ").arg(i % 10).repeated(eventChars / 6 + 1));
    return texts;
}

// An opening fence, code lines, a closing fence.
QStringList oneFile(int events)
{
    QStringList texts{line(QStringLiteral("```python path=app/main.py"))};
    for (int i = 1; i < events - 1; ++i)
        texts << line(QStringLiteral("total_%1 = compute_step(total_%2, %1)  # keep the numbers flowing").arg(i).arg(i - 1));
    texts << line(QStringLiteral("```"));
    return texts;
}

QByteArray event(const QString &text)
{
    const QJsonObject chunk{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", text}}}}}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

// The loopback Tavo service's answers: the model list, then the reply in events paced 6 ms apart.
std::function<void(ScriptedHttpServer &)> tavoService(const QStringList &texts)
{
    return [&texts](ScriptedHttpServer &server) {
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, R"({"data":[{"id":"gpt-5.5"}]})")});
        ScriptedResponse reply = ScriptedResponse::eventStream({});
        for (const QString &text : texts)
            reply.pieces.append(event(text));
        reply.pieces.append("data: [DONE]\n\n");
        reply.pause = std::chrono::milliseconds(6);
        server.script("POST", "/v1/chat/completions", {reply});
    };
}

void streamIntoLongChat(benchmark::State &state, const QStringList &texts)
{
    const qsizetype expected = std::accumulate(texts.cbegin(), texts.cend(), qsizetype(0),
                                               [](qsizetype sum, const QString &text) { return sum + text.size(); });
    for (auto _ : state) {
        ScriptedServerThread server(tavoService(texts)); // on a thread of its own: serving costs the main thread nothing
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
        samples.reserve(50000);
        QObject::connect(&chat, &ChatViewModel::messagesChanged, &chat, [&] {
            if (chat.activeTypingMessageId())
                samples.emplace_back(chat.messages().last().content.text().size(), mainThreadCPUSeconds());
        });
        chat.setInputText("Write a long answer.");
        const double start = mainThreadCPUSeconds();
        chat.startSend();
        while (chat.isGenerating())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(mainThreadCPUSeconds() - start);

        const qsizetype total = chat.messages().last().content.text().size();
        if (total != expected)
            state.SkipWithError("the reply did not arrive whole");
        std::vector<double> tenthSeconds(tenths, 0.0);
        // From the first text shown on: what came before is the request, not the stream.
        double previous = samples.empty() ? start : samples.front().second;
        for (const auto &[shown, cpu] : samples) {
            const int tenth = std::min<int>(tenths - 1, int(shown * tenths / std::max<qsizetype>(total, 1)));
            tenthSeconds[tenth] += cpu - previous;
            previous = cpu;
        }
        const double perEvent = double(texts.size()) / tenths;
        state.counters["first_tenth_us_per_event"] = tenthSeconds.front() / perEvent * 1e6;
        state.counters["last_tenth_us_per_event"] = tenthSeconds.back() / perEvent * 1e6;
        state.counters["max_tenth_us_per_event"] = *std::max_element(tenthSeconds.begin(), tenthSeconds.end()) / perEvent * 1e6;
        state.counters["last_over_first"] = tenthSeconds.back() / tenthSeconds.front();
        state.counters["display_updates"] = double(samples.size());
        state.counters["stream_cpu_s"] = std::accumulate(tenthSeconds.begin(), tenthSeconds.end(), 0.0);
        WebSearchStore::shared().setEnabled(true);
    }
}

void BM_StreamLongReplyIntoLongChat(benchmark::State &state)
{
    streamIntoLongChat(state, prose(2000)); // 200 KB
}
BENCHMARK(BM_StreamLongReplyIntoLongChat)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StreamMegabyteOfProse(benchmark::State &state)
{
    streamIntoLongChat(state, prose(10000));
}
BENCHMARK(BM_StreamMegabyteOfProse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StreamMegabyteFile(benchmark::State &state)
{
    streamIntoLongChat(state, oneFile(10000));
}
BENCHMARK(BM_StreamMegabyteFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
