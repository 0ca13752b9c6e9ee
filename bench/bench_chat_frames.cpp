// Frames of the chat screen on a chat of 500 messages of mixed prose and code (questions of a line, replies
// of about 2 KB of markdown and a code block), drawn by the software renderer offscreen in a window of the
// main window's size:
//   OpenLongChat        from opening the chat (another one was open) to the first frame that shows its
//                       transcript, at its end
//   ScrollLongChatUp    the frame time while the transcript scrolls from its end to its start in steps of
//                       200 points, each from the scroll to the frame that shows it; beside it, step for step
//                       in the same run, the floor: a plain list of the same 500 messages' markdown (one
//                       markdown text per message, in a column as wide as the chat's) scrolled the same way;
//                       scrolling starts once what the open began making ahead is made (the user looks first)
// Targets: first frame ≤ 50 ms; median frame time ≤ 16 ms; while scrolling, the 95th percentile at most the
// floor's and the worst frame at most 1.5 times the floor's.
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
#include <memory>
#include <optional>
#include <benchmark/benchmark.h>

namespace {

Conversation longChat()
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    QList<ChatMessage> messages;
    for (int i = 0; i < 250; ++i) {
        messages.append(ChatMessage{.content = QStringLiteral("Question %1: how would you write this?").arg(i), .isUser = true});
        messages.append(ChatMessage{.content = MarkdownSamples::reply(), .isUser = false});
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

// What the engine makes bit by bit (rows made ahead) it makes in the time a 60 Hz frame leaves after it is
// drawn, as a window drawn on a render thread lets it; the benchmark gives each engine that time after
// each of its frames, so neither view's work falls into the other's frames.
struct SpareTimeIncubation : QQmlIncubationController {
    void afterFrame(double frameMs)
    {
        if (frameMs < 16)
            incubateFor(int(16 - frameMs));
    }
    // What the engine makes while the user only looks, before scrolling.
    void finishPending()
    {
        QCoreApplication::processEvents();
        while (incubatingObjectCount() > 0)
            incubateFor(16);
    }
};

// A plain list of the same messages' markdown, one markdown text per message in a column as wide as the
// chat's, in a window of the same size: what scrolling that much text costs at the least.
struct PlainMarkdownList {
    SpareTimeIncubation incubation;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> list;
    QString error;

    explicit PlainMarkdownList(const Conversation &chat)
    {
        QStringList markdown;
        for (const ChatMessage &message : chat.messages)
            markdown << message.content;
        engine.setIncubationController(&incubation);
        window.resize(1100, 760);
        window.show();
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
ListView {
    width: 1100; height: 760
    boundsBehavior: Flickable.StopAtBounds
    delegate: Text {
        required property string modelData
        x: (ListView.view.width - width) / 2
        width: 768
        wrapMode: Text.Wrap
        textFormat: Text.MarkdownText
        text: modelData
    }
}
)",
                          QUrl());
        list.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"model", markdown}})));
        if (!list) {
            error = component.errorString();
            return;
        }
        list->setParentItem(window.contentItem());
        QMetaObject::invokeMethod(list.get(), "positionViewAtEnd");
        QuickBench::waitForFrame(window);
    }
};

// Scrolls `list` up by one step of 200 points (no further than its start) and returns the milliseconds
// until the frame that shows it; nothing once it is at its start. The list guesses the height of rows it
// has not built yet, so its start is where it says it is once it has reached it.
std::optional<double> scrollUpOneStep(QQuickItem *list, QQuickWindow &window, SpareTimeIncubation &incubation)
{
    if (list->property("atYBeginning").toBool())
        return std::nullopt;
    QElapsedTimer sinceStep;
    sinceStep.start();
    const qreal top = list->property("originY").toReal();
    list->setProperty("contentY", std::max(top, list->property("contentY").toReal() - 200));
    QuickBench::waitForFrame(window);
    const double frameMs = sinceStep.nsecsElapsed() / 1e6;
    incubation.afterFrame(frameMs);
    return frameMs;
}

// A chat view model holding the long chat and a short one (open), and the chat screen on it in a window.
struct ChatScreenOnLongChat {
    SpareTimeIncubation incubation;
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
        engine.setIncubationController(&incubation);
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
    PlainMarkdownList floor(fixture.chat);
    if (!fixture.screen || !floor.list) {
        state.SkipWithError(qPrintable(fixture.error + floor.error));
        return;
    }
    std::vector<double> frameMs;
    std::vector<double> floorFrameMs;
    for (auto _ : state) {
        fixture.openLongChat();
        QQuickItem *list = fixture.transcript();
        list->setProperty("following", false); // as a user's scroll up does: the end no longer pulls the view back
        fixture.incubation.finishPending();
        floor.incubation.finishPending();
        // A step of the chat, then one of the floor, so the machine's load weighs on both alike.
        bool scrolling = true;
        while (scrolling && frameMs.size() < 5000) {
            const std::optional<double> chatStep = scrollUpOneStep(list, fixture.window, fixture.incubation);
            const std::optional<double> floorStep = scrollUpOneStep(floor.list.get(), floor.window, floor.incubation);
            if (chatStep)
                frameMs.push_back(*chatStep);
            if (floorStep)
                floorFrameMs.push_back(*floorStep);
            scrolling = chatStep || floorStep;
        }
    }
    const double worst = frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
    const double floorWorst = floorFrameMs.empty() ? 0 : *std::max_element(floorFrameMs.begin(), floorFrameMs.end());
    state.counters["frames"] = double(frameMs.size());
    state.counters["median_ms"] = percentile(frameMs, 50);
    state.counters["p95_ms"] = percentile(frameMs, 95);
    state.counters["worst_ms"] = worst;
    state.counters["floor_frames"] = double(floorFrameMs.size());
    state.counters["floor_p95_ms"] = percentile(floorFrameMs, 95);
    state.counters["floor_worst_ms"] = floorWorst;
    state.counters["p95_over_floor"] = percentile(frameMs, 95) / percentile(floorFrameMs, 95);
    state.counters["worst_over_floor"] = worst / floorWorst;
}
BENCHMARK(ScrollLongChatUp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
