// Memory over one long session: 1,000 replies of 2 KB (prose and a code block, in events of about 100
// characters) stream from the Tavo service (a loopback server on its own thread) into the chat screen,
// drawn by the software renderer offscreen; a new chat starts after every ten replies, as a user's day
// goes. The typewriter reveals each reply in all its steps but does not pause between them. As in the
// application, the engine creates rows through the window's incubation controller, and between two replies
// the window finishes the rows it was creating and draws a frame, following the end of the transcript.
// Resident memory and the heap in use after the first 100 replies and after all 1,000, each taken at rest:
// once the chats and the statistics are on disk, as when the user reads the last reply.
// Target: memory after 1,000 replies within 10 % of memory after 100.
#include "QuickBench.h"
#include "MarkdownSamples.h"
#include "ResidentMemory.h"
#include "app/ChatViewModel.h"
#include "app/ModelSources.h"
#include "chat/WebSearchStore.h"
#include "platform/ProcessMemory.h"
#include "platform/UserDefaults.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderLogoStore.h"
#include "stats/StatisticsTracker.h"
#include "support/ImmediateTypewriterClock.h"
#include "support/OpenAIStreamEvents.h"
#include "support/ScriptedServerThread.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestEnvironment.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

namespace {

constexpr int replies = 1000;
constexpr int measuredEarly = 100;
constexpr int repliesPerChat = 10;

// About 2 KB of reply in pieces of about 100 characters.
QStringList replyPieces()
{
    const QString reply = MarkdownSamples::prose(1500) + "\n```python\n" + MarkdownSamples::code(500) + "```\n";
    QStringList pieces;
    for (qsizetype at = 0; at < reply.size(); at += 100)
        pieces << reply.mid(at, 100);
    return pieces;
}

std::function<void(ScriptedHttpServer &)> tavoService()
{
    return [](ScriptedHttpServer &server) {
        server.setRecordsRequests(false); // the fake's memory is not the application's
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, R"({"data":[{"id":"gpt-5.5"}]})")});
        server.script("POST", "/v1/chat/completions",
                      {ScriptedResponse::eventStream(openAIStreamEvents(replyPieces()) + "data: [DONE]\n\n", 100)});
    };
}

void MemoryOverThousandReplies(benchmark::State &state)
{
    for (auto _ : state) {
        ScriptedServerThread server(tavoService());
        TestEnvironment env;
        TavoServiceOnLoopback onLoopback(server.url("/v1"));
        env.credentials().write("tavodevs-api-key", "key");
        std::unique_ptr<UserDefaults> defaults = env.openDefaults();
        ProviderLogoStore logos(env.dataHome() + "/ProviderLogos");
        CustomProviderStore providers(*defaults, env.credentials(), logos, env.dataHome());
        ModelPreferencesStore preferences(*defaults);
        WebSearchStore::shared().setEnabled(false);
        ChatViewModel chat(*defaults, env.dataHome(), ModelSources{providers, preferences});
        ImmediateTypewriterClock typewriterClock; // every step of the reveal, without the pauses between them
        chat.setTypewriterClock(typewriterClock);
        chat.waitForConversationsLoaded();
        chat.fetchModels();
        while (chat.chatModels().isEmpty() || chat.isLoadingModels())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        chat.selectModel("gpt-5.5");

        QQmlEngine engine;
        QuickBench::prepare(engine);
        QQuickWindow window;
        window.resize(1100, 760);
        window.show();
        engine.setIncubationController(window.incubationController()); // as the main window gives its engine
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\nChatScreen { width: 1100; height: 760 }", QUrl());
        std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"chat", QVariant::fromValue<QObject *>(&chat)}})));
        if (!screen) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        screen->setParentItem(window.contentItem());

        QuickBench::waitForFrame(window);

        const auto waitForSaves = [&chat] {
            chat.waitForPendingWrites();
            StatisticsTracker::shared().saveNow();
            UserDefaults::shared().flush(); // the statistics' lists are on disk, not only handed to the domain
        };
        double early = 0;
        double earlyHeap = 0;
        for (int sent = 1; sent <= replies; ++sent) {
            chat.setInputText(QStringLiteral("Question %1: show me a small example.").arg(sent));
            chat.startSend();
            while (chat.isGenerating())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QuickBench::settle(window, engine);
            if (sent == measuredEarly) {
                waitForSaves();
                early = residentMegabytes();
                earlyHeap = heapInUseMegabytes();
            }
            if (sent % repliesPerChat == 0) {
                chat.startNewChat();
                QuickBench::settle(window, engine);
            }
        }
        chat.saveMessages();
        waitForSaves();
        const double late = residentMegabytes();
        const double lateHeap = heapInUseMegabytes();
        state.counters["rss_after_100_MB"] = early;
        state.counters["rss_after_1000_MB"] = late;
        state.counters["growth_percent"] = (late - early) / early * 100;
        state.counters["heap_after_100_MB"] = earlyHeap;
        state.counters["heap_after_1000_MB"] = lateHeap;
        WebSearchStore::shared().setEnabled(true);
    }
}
BENCHMARK(MemoryOverThousandReplies)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    ProcessMemory::returnLargeBlocksWhenFreed(); // as the application's first step does
    return QuickBench::run(argc, argv);
}
