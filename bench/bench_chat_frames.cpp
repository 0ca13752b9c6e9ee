// Frames of the chat screen on a chat of 500 messages (questions of a line, and 250 different replies of
// long prose, tables, code or a mix of them), drawn by the software renderer offscreen in a window of the
// main window's size:
//   OpenLongChat   from opening the chat (another one was open) to the first frame that shows its
//                  transcript, at its end
//   ScrollUp       the transcript scrolled from its end to its start 200 points a frame, each frame timed
//                  from the scroll to the frame that shows it
//   ScrollDown     the same from its start to its end
//   PageSteps      up to the start and down to the end again in steps of the view's height
//   ScrollBarDrag  the scroll bar's handle pressed and dragged by pointer events up to the start and down to
//                  the end again (the chat's drag, then the floor's, each way): the chat's 2 pixels a frame,
//                  the floor's the same share of its handle's run a frame, so both pass the same messages
//                  in a frame (the chat's bar runs between its header and composer, the floor's the whole
//                  window's height)
//   NoSpareTime    up and down 200 points a frame with the engine given no time between frames, as on a busy
//                  machine: nothing is made ahead
// Beside each, step for step in the same run, the floor: a plain list of the same 500 messages' markdown
// (one markdown text per message, in a column as wide as the chat's) moved the same way.
// Targets: first frame <= 50 ms; median frame time <= 16 ms; every way of moving at a 95th percentile at
// most the floor's and a worst frame at most 1.5 times the floor's.
#include "QuickBench.h"
#include "MarkdownSamples.h"
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <benchmark/benchmark.h>

namespace {

Conversation longChat()
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    QList<ChatMessage> messages;
    for (int i = 0; i < 250; ++i) {
        messages.append(ChatMessage{.content = QStringLiteral("Question %1: how would you write this?").arg(i), .isUser = true});
        messages.append(ChatMessage{.content = MarkdownSamples::variedReply(i), .isUser = false});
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
            markdown << message.content.text();
        engine.setIncubationController(&incubation);
        window.resize(1100, 760);
        window.show();
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
ListView {
    width: 1100; height: 760
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { objectName: "floorScrollBar"; policy: ScrollBar.AsNeeded }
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

// One of the two lists being moved, the chat's or the floor's, with the frame times of its moves.
struct Lane {
    QQuickItem *list;
    QQuickWindow &window;
    SpareTimeIncubation &incubation;
    QQuickItem *scrollBar;
    std::vector<double> frameMs;
    QPointF pointer;
};

// One move of a list, one way: false when the list cannot move that way any further.
using Move = std::function<bool(Lane &)>;

// Scrolls by `delta` points (up when negative), no further than the list's ends. The list guesses the
// height of rows it has not built yet, so an end is where it says it is once it has reached it.
Move scrollBy(qreal delta)
{
    return [delta](Lane &lane) {
        QQuickItem *list = lane.list;
        if (list->property(delta < 0 ? "atYBeginning" : "atYEnd").toBool())
            return false;
        const qreal top = list->property("originY").toReal();
        const qreal bottom = top + list->property("contentHeight").toReal() - list->height();
        list->setProperty("contentY", std::clamp(list->property("contentY").toReal() + delta, top, std::max(top, bottom)));
        return true;
    };
}

// A page of the list's height, up or down.
Move pageStep(int direction)
{
    return [direction](Lane &lane) { return scrollBy(direction * lane.list->height())(lane); };
}

QQuickItem *handle(const Lane &lane)
{
    return lane.scrollBar->property("contentItem").value<QQuickItem *>();
}

// The centre of the scroll bar's handle in the window.
QPointF handleCentre(const Lane &lane)
{
    const QQuickItem *item = handle(lane);
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// How far the scroll bar's handle runs, from the start to the end.
qreal handleRun(const Lane &lane)
{
    return lane.scrollBar->property("availableHeight").toReal() - handle(lane)->height();
}

// The pointer comes over the scroll bar's handle and presses it, as a user starts dragging it.
void pressHandle(Lane &lane)
{
    lane.pointer = handleCentre(lane);
    QTest::mouseMove(&lane.window, lane.pointer.toPoint());
    QTest::mousePress(&lane.window, Qt::LeftButton, {}, lane.pointer.toPoint());
    QuickBench::waitForFrame(lane.window);
}

void releaseHandle(Lane &lane)
{
    QTest::mouseRelease(&lane.window, Qt::LeftButton, {}, lane.pointer.toPoint());
    QuickBench::waitForFrame(lane.window);
}

// Drags the pressed handle by `delta` pixels of pointer movement (the window's events land on whole
// pixels), until the list is at that end.
Move dragBy(qreal delta)
{
    return [delta](Lane &lane) {
        const qreal y = std::clamp(lane.pointer.y() + delta, 0.0, lane.window.height() - 1.0);
        if (lane.list->property(delta < 0 ? "atYBeginning" : "atYEnd").toBool() || y == lane.pointer.y())
            return false;
        lane.pointer.ry() = y;
        QTest::mouseMove(&lane.window, lane.pointer.toPoint());
        return true;
    };
}

// Makes one move of `lane` and records the milliseconds from it to the frame that shows it; false once the
// move cannot be made. With spare time, the engine then gets the time a 60 Hz frame leaves after it.
bool timedMove(Lane &lane, const Move &move, bool spareTime)
{
    QElapsedTimer sinceMove;
    sinceMove.start();
    if (!move(lane))
        return false;
    QuickBench::waitForFrame(lane.window);
    const double frameMs = sinceMove.nsecsElapsed() / 1e6;
    lane.frameMs.push_back(frameMs);
    if (spareTime)
        lane.incubation.afterFrame(frameMs);
    return true;
}

// A move of the chat, then the same of the floor, so the machine's load weighs on both alike, until
// neither can move that way any further.
void moveBoth(Lane &chat, Lane &floor, const Move &move, bool spareTime = true)
{
    bool moving = true;
    for (int moves = 0; moving && moves < 5000; ++moves) {
        const bool chatMoved = timedMove(chat, move, spareTime);
        const bool floorMoved = timedMove(floor, move, spareTime);
        moving = chatMoved || floorMoved;
    }
}

// The handle of one list dragged to that list's end one way, then the other's, the chat's by `chatDelta`
// pixels a move and the floor's by the same share of its handle's run. A pressed button holds every pointer
// event to the window it was pressed in, so the two drags cannot be interleaved move for move.
void dragEach(Lane &chat, Lane &floor, qreal chatDelta)
{
    const qreal floorDelta = chatDelta * handleRun(floor) / handleRun(chat);
    for (auto [lane, delta] : {std::pair{&chat, chatDelta}, std::pair{&floor, floorDelta}}) {
        pressHandle(*lane);
        for (int moves = 0; moves < 5000 && timedMove(*lane, dragBy(delta), true); ++moves) {
        }
        releaseHandle(*lane);
    }
}

// The machine's load average over the last minute.
double loadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0;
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

// The chat's frames and the floor's, each list moved the same way, step for step in one run: both at
// their end as opened, or both at their start; scrolling starts once what the open began making ahead is
// made (the user looks first).
struct ScrollRun {
    ChatScreenOnLongChat chat;
    PlainMarkdownList floor{chat.chat};
    std::optional<Lane> chatLane;
    std::optional<Lane> floorLane;
    double loadBefore = loadAverage();

    bool prepare(benchmark::State &state, bool atStart)
    {
        if (!chat.screen || !floor.list) {
            state.SkipWithError(qPrintable(chat.error + floor.error));
            return false;
        }
        chat.openLongChat();
        QQuickItem *transcript = chat.transcript();
        transcript->setProperty("following", false); // as a user's scroll does: the end no longer pulls the view back
        chatLane.emplace(Lane{transcript, chat.window, chat.incubation, chat.screen->findChild<QQuickItem *>("transcriptScrollBar"), {}, {}});
        floorLane.emplace(Lane{floor.list.get(), floor.window, floor.incubation, floor.list->findChild<QQuickItem *>("floorScrollBar"), {}, {}});
        if (atStart) {
            for (Lane *lane : {&*chatLane, &*floorLane}) {
                while (!lane->list->property("atYBeginning").toBool()) {
                    QMetaObject::invokeMethod(lane->list, "positionViewAtBeginning");
                    QuickBench::waitForFrame(lane->window);
                }
            }
        }
        chat.incubation.finishPending();
        floor.incubation.finishPending();
        return true;
    }

    void report(benchmark::State &state) const
    {
        const std::vector<double> &chatMs = chatLane->frameMs;
        const std::vector<double> &floorMs = floorLane->frameMs;
        const double worst = chatMs.empty() ? 0 : *std::max_element(chatMs.begin(), chatMs.end());
        const double floorWorst = floorMs.empty() ? 0 : *std::max_element(floorMs.begin(), floorMs.end());
        state.counters["frames"] = double(chatMs.size());
        state.counters["median_ms"] = percentile(chatMs, 50);
        state.counters["p95_ms"] = percentile(chatMs, 95);
        state.counters["worst_ms"] = worst;
        state.counters["floor_frames"] = double(floorMs.size());
        state.counters["floor_median_ms"] = percentile(floorMs, 50);
        state.counters["floor_p95_ms"] = percentile(floorMs, 95);
        state.counters["floor_worst_ms"] = floorWorst;
        state.counters["p95_over_floor"] = percentile(chatMs, 95) / percentile(floorMs, 95);
        state.counters["worst_over_floor"] = worst / floorWorst;
        state.counters["load_before"] = loadBefore;
        state.counters["load_after"] = loadAverage();
    }
};

void ScrollUp(benchmark::State &state)
{
    ScrollRun run;
    for (auto _ : state) {
        if (!run.prepare(state, false))
            return;
        moveBoth(*run.chatLane, *run.floorLane, scrollBy(-200));
    }
    run.report(state);
}
BENCHMARK(ScrollUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void ScrollDown(benchmark::State &state)
{
    ScrollRun run;
    for (auto _ : state) {
        if (!run.prepare(state, true))
            return;
        moveBoth(*run.chatLane, *run.floorLane, scrollBy(200));
    }
    run.report(state);
}
BENCHMARK(ScrollDown)->Iterations(1)->Unit(benchmark::kMillisecond);

void PageSteps(benchmark::State &state)
{
    ScrollRun run;
    for (auto _ : state) {
        if (!run.prepare(state, false))
            return;
        moveBoth(*run.chatLane, *run.floorLane, pageStep(-1));
        moveBoth(*run.chatLane, *run.floorLane, pageStep(1));
    }
    run.report(state);
}
BENCHMARK(PageSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

void ScrollBarDrag(benchmark::State &state)
{
    ScrollRun run;
    for (auto _ : state) {
        if (!run.prepare(state, false))
            return;
        dragEach(*run.chatLane, *run.floorLane, -2);
        dragEach(*run.chatLane, *run.floorLane, 2);
    }
    run.report(state);
}
BENCHMARK(ScrollBarDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

// Up and down again with the engine given no time between frames: nothing is made ahead.
void NoSpareTime(benchmark::State &state)
{
    ScrollRun run;
    for (auto _ : state) {
        if (!run.prepare(state, false))
            return;
        moveBoth(*run.chatLane, *run.floorLane, scrollBy(-200), false);
        moveBoth(*run.chatLane, *run.floorLane, scrollBy(200), false);
    }
    run.report(state);
}
BENCHMARK(NoSpareTime)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
