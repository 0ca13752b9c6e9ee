// Memory and CPU over one long session: 1,000 replies of 2 KB (prose and a code block, in events of about
// 100 characters, or of 4 characters as real streams arrive) stream from the Tavo service (a loopback server on its own thread) into the chat screen,
// drawn by the software renderer offscreen; a new chat starts after every ten replies, as a user's day
// goes. The typewriter reveals each reply in all its steps but does not pause between them. As in the
// application, the engine creates rows through the window's incubation controller, and between two replies
// the window finishes the rows it was creating and draws a frame, following the end of the transcript.
// Resident memory and the heap in use after the first 100 replies and after all 1,000, each taken at rest and
// in the same state (a chat's tenth reply done, its rows on screen): once the chats and the statistics are on
// disk, as when the user reads the last reply; and the CPU time
// of the process per reply over the first hundred and over the last.
// Each piece size is measured in a process of its own (the program starts itself once per size unless a
// filter picks the benchmarks): in one process the first size's heap would hide the growth of the next.
// Targets: memory after 1,000 replies within 10 % of memory after 100 (15 % with pieces of 4 characters);
// CPU per reply over the last hundred at most 1.2 times that over the first.
#include "QuickBench.h"
#include "MarkdownSamples.h"
#include "support/ResidentMemory.h"
#include "ThreadCpuTime.h"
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
#include "views/window/HoverDeliveries.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int replies = 1000;
constexpr int measuredEarly = 100;
constexpr int repliesPerChat = 10;

// About 2 KB of reply in pieces of `pieceSize` characters.
QStringList replyPieces(qsizetype pieceSize)
{
    const QString reply = MarkdownSamples::prose(1500) + "\n```python\n" + MarkdownSamples::code(500) + "```\n";
    QStringList pieces;
    for (qsizetype at = 0; at < reply.size(); at += pieceSize)
        pieces << reply.mid(at, pieceSize);
    return pieces;
}

std::function<void(ScriptedHttpServer &)> tavoService(qsizetype pieceSize)
{
    return [pieceSize](ScriptedHttpServer &server) {
        server.setRecordsRequests(false); // the fake's memory is not the application's
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, R"({"data":[{"id":"gpt-5.5"}]})")});
        server.script("POST", "/v1/chat/completions",
                      {ScriptedResponse::eventStream(openAIStreamEvents(replyPieces(pieceSize)) + "data: [DONE]\n\n", 100)});
    };
}

void MemoryOverThousandReplies(benchmark::State &state)
{
    const qsizetype pieceSize = state.range(0);
    for (auto _ : state) {
        ScriptedServerThread server(tavoService(pieceSize));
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
        forgetHoverDeliveriesEachFrame(window);                        // as the main window does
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
        double firstHundredCpu = 0;
        double lastHundredStart = 0;
        const double start = processCpuMilliseconds();
        for (int sent = 1; sent <= replies; ++sent) {
            if (sent == replies - measuredEarly + 1)
                lastHundredStart = processCpuMilliseconds();
            chat.setInputText(QStringLiteral("Question %1: show me a small example.").arg(sent));
            chat.startSend();
            while (chat.isGenerating())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QuickBench::settle(window, engine);
            if (sent == measuredEarly) {
                firstHundredCpu = processCpuMilliseconds() - start;
                waitForSaves();
                early = residentMegabytes();
                earlyHeap = heapInUseMegabytes();
            }
            if (sent == replies)
                break; // read as after the first hundred: the tenth reply of a chat done, the chat's rows on screen
            if (sent % repliesPerChat == 0) {
                chat.startNewChat();
                QuickBench::settle(window, engine);
            }
        }
        const double lastHundredCpu = processCpuMilliseconds() - lastHundredStart;
        waitForSaves();
        const double late = residentMegabytes();
        const double lateHeap = heapInUseMegabytes();
        state.counters["rss_after_100_MB"] = early;
        state.counters["rss_after_1000_MB"] = late;
        state.counters["growth_percent"] = (late - early) / early * 100;
        state.counters["heap_after_100_MB"] = earlyHeap;
        state.counters["heap_after_1000_MB"] = lateHeap;
        state.counters["pieces_per_reply"] = double(replyPieces(pieceSize).size());
        state.counters["cpu_first_100_ms_per_reply"] = firstHundredCpu / measuredEarly;
        state.counters["cpu_last_100_ms_per_reply"] = lastHundredCpu / measuredEarly;
        state.counters["cpu_last_over_first"] = lastHundredCpu / firstHundredCpu;
        WebSearchStore::shared().setEnabled(true);
    }
}
// Pieces of about 100 characters, and of 4 as real streams arrive.
constexpr std::array<int, 2> pieceSizes{100, 4};
BENCHMARK(MemoryOverThousandReplies)
    ->Apply([](benchmark::internal::Benchmark *benchmark) {
        for (int pieceSize : pieceSizes)
            benchmark->Arg(pieceSize);
    })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Runs this program once per piece size, each with the given arguments and a filter for that size only;
// false when one of them failed.
bool runEachPieceSizeAlone(int argc, char **argv)
{
    bool succeeded = true;
    for (int pieceSize : pieceSizes) {
        std::string filter = "--benchmark_filter=MemoryOverThousandReplies/" + std::to_string(pieceSize) + "/";
        std::vector<char *> arguments(argv, argv + argc);
        arguments.push_back(filter.data());
        arguments.push_back(nullptr);
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments.data(), environ) != 0
            || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            succeeded = false;
    }
    return succeeded;
}

} // namespace

int main(int argc, char **argv)
{
    const bool filtered = std::any_of(argv + 1, argv + argc, [](const char *argument) {
        return std::string_view(argument).starts_with("--benchmark_filter");
    });
    if (!filtered)
        return runEachPieceSizeAlone(argc, argv) ? 0 : 1;
    ProcessMemory::returnLargeBlocksWhenFreed(); // as the application's first step does
    return QuickBench::run(argc, argv);
}
