// A custom provider's settings page with 500 model ids: the time from building the page to its first
// drawn frame, the frame times while its list scrolls, and how often the key card asks the keyring while
// the page is drawn again and again. Software renderer, offscreen.
#include "QuickBench.h"
#include "views/ProviderSettingsFixture.h"
#include "support/CountingCredentialStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

namespace {

// A fixture with one connection of 500 model ids whose pages use these stores.
struct PageFixture {
    ProviderSettingsFixture f;
    CountingCredentialStore counting{f.keys};
    std::unique_ptr<ProviderSettingsServices> services;
    QString connectionId;

    PageFixture()
    {
        QStringList ids;
        for (int i = 0; i < 500; ++i)
            ids.append(QStringLiteral("vendor-%1/model-%2-instruct").arg(i % 9).arg(i, 3, 10, QChar('0')));
        connectionId = f.addConnection(QUrl("https://a.test/v1"), ids).id.toString(QUuid::WithoutBraces);
        f.credentials = &counting;
        services = std::make_unique<ProviderSettingsServices>(f.services());
        ProviderSettingsServices::setShared(services.get());
    }
    ~PageFixture() { ProviderSettingsServices::setShared(nullptr); }
};

struct ShownPage {
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *root = nullptr;

    // Builds the page and returns the milliseconds until its first frame is drawn.
    double open(const QString &connectionId)
    {
        QuickBench::prepare(engine);
        window.resize(720, 900);
        QElapsedTimer timer;
        timer.start();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\nCustomProviderDetailPage { width: 720; height: 900; connectionId: \""
                              + connectionId.toUtf8() + "\" }",
                          QUrl());
        root = qobject_cast<QQuickItem *>(component.create());
        if (!root)
            return -1;
        root->setParentItem(window.contentItem());
        QEventLoop loop;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        window.show();
        loop.exec();
        return timer.nsecsElapsed() / 1e6;
    }

    // Waits for the next drawn frame and returns how long it took from now.
    double nextFrame()
    {
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        window.update();
        loop.exec();
        return timer.nsecsElapsed() / 1e6;
    }
};

void report(benchmark::State &state, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    state.counters["median_ms"] = ms.at(ms.size() / 2);
    state.counters["p95_ms"] = ms.at(std::min(ms.size() - 1, ms.size() * 95 / 100));
}

void OpenPageWith500Models(benchmark::State &state)
{
    PageFixture fixture;
    std::vector<double> ms;
    for (auto _ : state) {
        ShownPage page;
        const double opened = page.open(fixture.connectionId);
        if (opened < 0) {
            state.SkipWithError("the page could not be built");
            return;
        }
        ms.push_back(opened);
    }
    report(state, ms);
}
BENCHMARK(OpenPageWith500Models)->Iterations(10)->Unit(benchmark::kMillisecond);

void ScrollPageWith500Models(benchmark::State &state)
{
    PageFixture fixture;
    ShownPage page;
    if (page.open(fixture.connectionId) < 0) {
        state.SkipWithError("the page could not be built");
        return;
    }
    QObject *list = page.root->findChild<QObject *>("connectionModelList");
    std::vector<double> ms;
    for (auto _ : state) {
        for (qreal y = 0; y < 500 * 54; y += 40) {
            list->setProperty("contentY", y);
            ms.push_back(page.nextFrame());
        }
    }
    state.counters["frames"] = double(ms.size());
    report(state, ms);
}
BENCHMARK(ScrollPageWith500Models)->Iterations(1)->Unit(benchmark::kSecond);

// The key card drawn 100 times over (the palette switched back and forth) after the page opened.
void RedrawKeyCard(benchmark::State &state)
{
    PageFixture fixture;
    ShownPage page;
    if (page.open(fixture.connectionId) < 0) {
        state.SkipWithError("the page could not be built");
        return;
    }
    const int readsWhenOpen = fixture.counting.reads;
    QObject *keyCard = page.root->property("settings").value<QObject *>()->property("keyCard").value<QObject *>();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            keyCard->setProperty("apiKeyInput", QStringLiteral("sk-%1").arg(i));
            page.nextFrame();
        }
    }
    state.counters["keyring_reads_on_open"] = readsWhenOpen;
    state.counters["keyring_reads_while_redrawing"] = fixture.counting.reads - readsWhenOpen;
}
BENCHMARK(RedrawKeyCard)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QuickBench::run(argc, argv);
}
