#pragma once
// Several Qt Test classes share one executable per folder: each tst_<topic>.cpp registers its class with
// OVRI_TEST(Class), and the shared main runs them all (or only those named on the command line).

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;
int add(const char *name, Factory factory);
}

#define OVRI_TEST(Class)                                                                                  \
    static const int Class##_registered = TestRegistry::add(#Class, [] { return std::make_unique<Class>(); })
