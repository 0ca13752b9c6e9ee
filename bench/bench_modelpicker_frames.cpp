// From a click on the model picker's button to the first frame that shows its popover, with 2,000 models
// listed, drawn by the software renderer offscreen: median and 95th percentile.

#include "QuickBench.h"
#include "app/ChatViewModel.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// Runs the event loop until the window has drawn a frame after `action`.
void untilNextFrame(QQuickWindow &window, const std::function<void()> &action)
{
    QEventLoop loop;
    const auto drawn = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    action();
    loop.exec();
    QObject::disconnect(drawn);
}

void ClickToFirstPopoverFrame(benchmark::State &state)
{
    const TestEnvironment environment; // the shared stores read and write here, never the user's folders
    QList<APIModel> models;
    static const char *families[] = {"gpt", "claude", "gemini", "llama", "qwen", "deepseek", "mistral", "kimi"};
    for (int i = 0; i < 2000; ++i)
        models << APIModel{QStringLiteral("%1-%2").arg(families[i % 8]).arg(i), QStringLiteral("Model %1").arg(i),
                           QStringLiteral("text"), std::nullopt};
    ChatViewModel::shared().setAvailableModels(models);
    ChatViewModel::shared().selectModel(models.first().id);

    QQmlEngine engine;
    QuickBench::prepare(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Ovri\nModelPickerButton { x: 200; y: 10 }", QUrl("qrc:/bench.qml"));
    QQuickWindow window;
    window.resize(740, 620);
    auto *button = qobject_cast<QQuickItem *>(component.create());
    if (!button) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    button->setParentItem(window.contentItem());
    window.show();
    untilNextFrame(window, [] {});
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();

    std::vector<double> frameMs;
    for (auto _ : state) {
        QElapsedTimer sinceClick;
        untilNextFrame(window, [&] {
            sinceClick.start();
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
        });
        frameMs.push_back(sinceClick.nsecsElapsed() / 1e6);
        if (!button->property("isExpanded").toBool())
            state.SkipWithError("the popover did not open");
        untilNextFrame(window, [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, centre); }); // closes it
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs.at(frameMs.size() / 2);
    state.counters["p95_ms"] = frameMs.at(std::min(frameMs.size() - 1, frameMs.size() * 95 / 100));
}
BENCHMARK(ClickToFirstPopoverFrame)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
