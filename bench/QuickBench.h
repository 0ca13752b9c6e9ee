#pragma once

// The ground shared by the benchmarks that draw views: the Ovri QML module linked in, engines set up as the
// application sets up its own, and a main that draws offscreen with the software renderer.
#include "BenchMain.h"
#include "views/controls/ViewImageProviders.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

namespace QuickBench {

// The module's import path and the image providers the views ask for.
inline void prepare(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    addViewImageProviders(engine);
}

// Asks the window for a frame and returns once it was drawn.
inline void waitForFrame(QQuickWindow &window)
{
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
}

// Lets the window do what it does while the user only looks: the engine finishes the objects it was creating
// bit by bit (through the window's incubation controller), then a frame is drawn.
inline void settle(QQuickWindow &window, QQmlEngine &engine)
{
    const QQmlIncubationController *incubation = engine.incubationController();
    while (incubation && incubation->incubatingObjectCount() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitForFrame(window);
}

// Runs the program's benchmarks offscreen with the software renderer; each of `Scope` is made once the
// application exists and lives until the benchmarks end.
template <typename... Scope>
int run(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return runBenchmarks<QGuiApplication, Scope...>(argc, argv);
}

} // namespace QuickBench
