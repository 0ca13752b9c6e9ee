#pragma once

// The ground shared by the benchmarks that draw views: the Ovri QML module linked in, engines set up as the
// application sets up its own, and a main that draws offscreen with the software renderer.
#include "views/controls/ViewImageProviders.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <tuple>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

namespace QuickBench {

// The module's import path and the image providers the views ask for.
inline void prepare(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    addViewImageProviders(engine);
}

// Runs the program's benchmarks offscreen with the software renderer; each of `Scope` is made once the
// application exists and lives until the benchmarks end.
template <typename... Scope>
int run(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    [[maybe_unused]] std::tuple<Scope...> scope;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace QuickBench
