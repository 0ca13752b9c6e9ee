#include "support/TestMain.h"

#include "platform/UserDefaults.h"
#include "platform/WebEngineSandbox.h"
#include "support/InMemoryCredentialStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace {
struct Entry {
    const char *name;
    TestRegistry::Factory factory;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}
} // namespace

int TestRegistry::add(const char *name, Factory factory)
{
    entries().push_back({name, std::move(factory)});
    return int(entries().size());
}

// Usage: tst_<folder> [Class ...] [-- qtest arguments]
int main(int argc, char *argv[])
{
    // Whatever a test forgets to redirect lands in this process's own scratch folder, never in the
    // user's real settings or data.
    QTemporaryDir scratch;
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = scratch.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    }

    // Tests reach a real keyring only on purpose (SecretServiceCredentialStore, inside `make test`'s private
    // session); everything else that asks for the shared store gets one in memory.
    InMemoryCredentialStore credentials;
    CredentialStore::setShared(&credentials);

    // As the program does: the pages tests show are loopback fixtures of their own.
    WebEngineSandbox::allowEngineToStart();

    // What the program sets up for the web engine, which views that show pages load: windows that share their
    // OpenGL contexts (the engine draws in the shared one).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // The shared settings domain keeps the folder of its first use: make that the scratch folder here,
    // not the temporary folder of whichever test happens to reach a shared store first.
    UserDefaults::shared();
    QStringList selected;
    QStringList qtestArgs{QString::fromLocal8Bit(argv[0])};
    bool passThrough = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--")
            passThrough = true;
        else if (passThrough || arg.startsWith('-'))
            qtestArgs << arg;
        else
            selected << arg;
    }

    int failures = 0;
    for (const Entry &entry : entries()) {
        if (!selected.isEmpty() && !selected.contains(QLatin1String(entry.name)))
            continue;
        auto test = entry.factory();
        failures += QTest::qExec(test.get(), qtestArgs);
    }
    return failures == 0 ? 0 : 1;
}
