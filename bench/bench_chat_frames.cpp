// Frames of the chat screen on a chat of 500 messages of mixed prose and code (questions of a line, replies
// of about 2 KB of markdown and a code block), drawn by the software renderer offscreen in a window of the
// main window's size:
//   OpenLongChat        from opening the chat (another one was open) to the first frame that shows its
//                       transcript, at its end
//   ScrollLongChatUp    the frame time while the transcript scrolls from its end to its start in steps of
//                       200 points, each from the scroll to the frame that shows it
// Targets: first frame ≤ 50 ms; median frame time ≤ 16 ms.
#include "QuickBench.h"
#include "MarkdownSamples.h"
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

Conversation longChat()
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    QList<ChatMessage> messages;
    for (int i = 0; i < 250; ++i) {
        messages.append(ChatMessage{.content = QStringLiteral("Question %1: how would you write this?").arg(i), .isUser = true});
        messages.append(ChatMessage{.content = MarkdownSamples::prose(1500) + "\n```python\n" + MarkdownSamples::code(500)
                                        + "```\n\nThat is all.",
                                    .isUser = false});
    }
    return Conversation{QUuid::createUuid(), QStringLiteral("Long chat"), messages, at, at, false};
}

Conversation shortChat()
{
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-60);
    return Conversation{QUuid::createUuid(), QStringLiteral("Short chat"),
                        {ChatMessage{.content = "hello", .isUser = true}, ChatMessage{.content = "Hi!", .isUser = false}},
                        at, at, false};
}

double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(std::min(values.size() - 1, values.size() * percent / 100));
}

// A chat view model holding the long chat and a short one (open), and the chat screen on it in a window.
struct ChatScreenOnLongChat {
    QTemporaryDir config, data;
    UserDefaults defaults{config.path()};
    ChatViewModel viewModel{defaults, data.path()};
    const Conversation chat = longChat();
    const Conversation other = shortChat();
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *screen = nullptr;
    QString error;

    ChatScreenOnLongChat()
    {
        viewModel.waitForConversationsLoaded();
        viewModel.setConversations({chat, other});
        viewModel.selectConversation(other.id);
        QuickBench::prepare(engine);
        window.resize(1100, 760);
        window.show();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\nChatScreen { width: 1100; height: 760 }", QUrl());
        screen = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"chat", QVariant::fromValue<QObject *>(&viewModel)}}));
        if (!screen) {
            error = component.errorString();
            return;
        }
        screen->setParentItem(window.contentItem());
        QuickBench::waitForFrame(window);
    }
    ~ChatScreenOnLongChat() { delete screen; }

    QQuickItem *transcript() const { return screen->findChild<QQuickItem *>("transcript"); }
    bool showsLongChat() const { return transcript() && transcript()->property("count").toInt() >= 500; }

    // Opens the long chat and waits for the first frame that shows its transcript; the milliseconds taken.
    double openLongChat()
    {
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        viewModel.selectConversation(chat.id);
        do
            QuickBench::waitForFrame(window);
        while (!showsLongChat());
        return sinceOpen.nsecsElapsed() / 1e6;
    }
};

void OpenLongChat(benchmark::State &state)
{
    ChatScreenOnLongChat fixture;
    if (!fixture.screen) {
        state.SkipWithError(qPrintable(fixture.error));
        return;
    }
    std::vector<double> openMs;
    for (auto _ : state) {
        openMs.push_back(fixture.openLongChat());
        state.PauseTiming();
        fixture.viewModel.selectConversation(fixture.other.id);
        QuickBench::waitForFrame(fixture.window);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = percentile(openMs, 50);
    state.counters["p95_ms"] = percentile(openMs, 95);
}
BENCHMARK(OpenLongChat)->Iterations(10)->Unit(benchmark::kMillisecond);

void ScrollLongChatUp(benchmark::State &state)
{
    ChatScreenOnLongChat fixture;
    if (!fixture.screen) {
        state.SkipWithError(qPrintable(fixture.error));
        return;
    }
    std::vector<double> frameMs;
    for (auto _ : state) {
        fixture.openLongChat();
        QQuickItem *list = fixture.transcript();
        list->setProperty("following", false); // as a user's scroll up does: the end no longer pulls the view back
        QElapsedTimer sinceStep;
        // The list guesses the height of rows it has not built yet, so its start is where it says it is
        // once it has reached it.
        while (!list->property("atYBeginning").toBool() && frameMs.size() < 5000) {
            const qreal top = list->property("originY").toReal();
            sinceStep.start();
            list->setProperty("contentY", std::max(top, list->property("contentY").toReal() - 200));
            QuickBench::waitForFrame(fixture.window);
            frameMs.push_back(sinceStep.nsecsElapsed() / 1e6);
        }
    }
    state.counters["frames"] = double(frameMs.size());
    state.counters["median_ms"] = percentile(frameMs, 50);
    state.counters["p95_ms"] = percentile(frameMs, 95);
}
BENCHMARK(ScrollLongChatUp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
