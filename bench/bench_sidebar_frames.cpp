// Frames of the sidebar over a 5,000-chat history, drawn by the software renderer offscreen: the time
// from creating the sidebar to its first frame, then the frame time while its list scrolls from top to
// bottom in steps of 120 points (each from the scroll to the frame that shows it). Target: median frame
// time at most 16 ms.
#include "QuickBench.h"
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace {

// Builds the chats newest first, 3 hours apart, so 5,000 of them reach back about 625 days. The
// last field is true for every seventh chat, starting with the first: 715 of the 5,000.
QList<Conversation> history(int count)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<Conversation> list;
    for (int i = 0; i < count; ++i) {
        const QDateTime at = now.addSecs(-3 * 3600LL * i);
        list.append(Conversation{QUuid::createUuid(), QString("Chat number %1 about something").arg(i),
                                 {ChatMessage{.content = "hello", .isUser = true}}, at, at, i % 7 == 0});
    }
    return list;
}

// Takes its own copy of the values, so sorting leaves the caller's in the order they were
// measured. No values give 0.
double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    // The index rounds down and is held to the last element: of 2,000 values the 95th percentile
    // is the one at index 1900, and of a single value it is that value.
    return values.empty() ? 0 : values.at(std::min(values.size() - 1, values.size() * percent / 100));
}

void SidebarFrames5000Chats(benchmark::State &state)
{
    // Declared before the objects that use their paths, so the directories are removed only after
    // the view model and the defaults are gone.
    QTemporaryDir config, data;
    UserDefaults defaults(config.path());
    ChatViewModel viewModel(defaults, data.path());
    viewModel.waitForConversationsLoaded();
    viewModel.setConversations(history(5000));

    QQmlEngine engine;
    QuickBench::prepare(engine);
    QQuickWindow window;
    window.resize(240, 900);
    window.show();

    std::vector<double> openMs, frameMs;
    for (auto _ : state) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\nSidebar { width: 240; height: 900 }", QUrl());
        // The clock starts after setData, so the opening time covers creating the item and drawing
        // it, not handing over the QML.
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        auto *sidebar = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"viewModel", QVariant::fromValue<QObject *>(&viewModel)}}));
        if (!sidebar) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        // This makes the window show the sidebar but does not pass on ownership, hence the delete
        // at the end of the pass.
        sidebar->setParentItem(window.contentItem());
        {
            QEventLoop loop;
            QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
            window.update();
            loop.exec();
        }
        openMs.push_back(sinceOpen.nsecsElapsed() / 1e6);

        auto *list = sidebar->findChild<QQuickItem *>("sidebarList");
        const qreal end = list->property("contentHeight").toReal();
        QElapsedTimer sinceStep;
        // The end is read once, before scrolling. The cap of 2,000 samples stops the scroll at
        // 239,880 points if the list is longer.
        for (qreal y = 0; y < end && frameMs.size() < 2000; y += 120) {
            QEventLoop loop;
            QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
            sinceStep.start();
            list->setProperty("contentY", y);
            loop.exec();
            frameMs.push_back(sinceStep.nsecsElapsed() / 1e6);
        }
        delete sidebar;
    }
    state.counters["open_ms"] = percentile(openMs, 50);
    state.counters["frames"] = double(frameMs.size());
    state.counters["median_ms"] = percentile(frameMs, 50);
    state.counters["p95_ms"] = percentile(frameMs, 95);
}
// With one iteration, open_ms is that single opening, while the benchmark's own time also includes
// the whole scroll.
BENCHMARK(SidebarFrames5000Chats)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
