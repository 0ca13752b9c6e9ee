// Frames of the settings overlay, drawn by the software renderer offscreen: from creating the overlay to
// its first frame, and from a change of page to the frame that shows the new page (each page of the list
// in turn). Targets: first frame ≤ 100 ms, page switch ≤ 50 ms.
#include "QuickBench.h"
#include "support/TestEnvironment.h"
#include "views/settings/SettingsPageSwitch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

namespace {

// Waits for the window's next frame; its time since `since` in milliseconds.
double nextFrameMs(QQuickWindow &window, const QElapsedTimer &since)
{
    QEventLoop loop;
    double ms = 0;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        ms = since.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
    QObject::disconnect(connection);
    return ms;
}

void report(benchmark::State &state, std::vector<double> frames)
{
    std::sort(frames.begin(), frames.end());
    if (frames.empty())
        return;
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = frames.at(frames.size() / 2);
    state.counters["p95_ms"] = frames.at(std::min(frames.size() - 1, frames.size() * 95 / 100));
}

struct Overlay {
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *root = nullptr;

    Overlay()
    {
        QuickBench::prepare(engine);
        window.resize(1100, 800);
        window.show();
    }

    // Builds the overlay; the time from the start of building to its first frame.
    double open()
    {
        QElapsedTimer since;
        since.start();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\nSettingsWindow { width: 1100; height: 800 }", QUrl());
        root = qobject_cast<QQuickItem *>(component.create());
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        return nextFrameMs(window, since);
    }
};

void OverlayFirstFrame(benchmark::State &state)
{
    std::vector<double> frames;
    for (auto _ : state) {
        Overlay overlay;
        nextFrameMs(overlay.window, QElapsedTimer()); // the empty window's own first frame
        frames.push_back(overlay.open());
        delete overlay.root;
    }
    report(state, frames);
}
BENCHMARK(OverlayFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

void PageSwitch(benchmark::State &state)
{
    Overlay overlay;
    overlay.open();
    auto *pages = overlay.root->findChild<SettingsPageSwitch *>();
    QStringList ids;
    for (const QVariant &category : SettingsPageSwitch::mainCategories())
        ids << category.toMap().value("id").toString();
    std::vector<double> frames;
    for (auto _ : state) {
        for (const QString &id : ids) {
            QElapsedTimer since;
            since.start();
            pages->setSelectedId(id);
            frames.push_back(nextFrameMs(overlay.window, since));
        }
    }
    report(state, frames);
}
BENCHMARK(PageSwitch)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The pages reach the shared stores: keep them in a scratch place.
    return QuickBench::run<TestEnvironment>(argc, argv);
}
