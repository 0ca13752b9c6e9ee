#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <tuple>

// Runs the program's benchmarks inside an application of type `App`; each of `Scope` is made once the
// application exists and lives until the benchmarks end.
template <typename App = QCoreApplication, typename... Scope>
int runBenchmarks(int argc, char **argv)
{
    App app(argc, argv);
    [[maybe_unused]] std::tuple<Scope...> scope;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
