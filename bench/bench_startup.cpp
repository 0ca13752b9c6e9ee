// How long the application takes from the start of its process to the first drawn frame of the main
// window, and then to showing the stored chats; with resident memory at both moments. Offscreen, on
// private settings and data folders. Four starts are compared:
//   BareWindow         a window with nothing in it, from an engine that imports the same modules
//   EmptyStore         the application on a first start
//   Store500Chats      the application with 500 realistic stored chats (about 10 MB on disk)
//   Store5000Chats     the application with 5,000 realistic stored chats (about 118 MB on disk)
// Targets: Store500Chats' first frame within 150 ms of the start, and its resident memory once the chats
// show at most 120 MB; EmptyStore's first frame within 1.3× BareWindow's; Store5000Chats' first frame
// within 1.3× EmptyStore's; its chats shown within 1.5× EmptyStore's time in the same run, and once their
// messages are read, resident memory at most 2.5× the store's size on disk plus EmptyStore's figure
// (medians of 10 runs).

#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "core/ConversationFiles.h"
#include "platform/UserDefaults.h"
#include "support/RealisticChats.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

double megabytesUnder(const QString &folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes / (1024.0 * 1024.0);
}

// A home of private XDG folders for the started process.
class Home {
public:
    Home()
    {
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            QDir().mkpath(m_dir.filePath(folder));
            QFile::setPermissions(m_dir.filePath(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    QString path(const char *folder) const { return m_dir.filePath(folder); }
    QString settingsFolder() const { return path("XDG_CONFIG_HOME") + "/Ovri/defaults"; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(folder, path(folder));
        return environment;
    }

private:
    QTemporaryDir m_dir;
};

// A store of `count` realistic chats (RealisticChats::make with `bytesEach`), made once for every run that
// needs it.
const Home &homeWithChats(int count, qsizetype bytesEach)
{
    static std::map<std::pair<int, qsizetype>, std::unique_ptr<Home>> homes;
    std::unique_ptr<Home> &home = homes[{count, bytesEach}];
    if (!home) {
        home = std::make_unique<Home>();
        UserDefaults defaults(home->settingsFolder());
        ConversationFiles chats(defaults, "tavo_conversations", home->path("XDG_DATA_HOME") + "/Ovri");
        chats.read();
        chats.write(RealisticChats::make(count, bytesEach));
        chats.waitForWrites();
    }
    return *home;
}

// One start of the capture program; the time until each line it prints, and the memory then. The time to
// content is the first frame that lists the stored chats (the open chat is a new, empty one at start);
// their messages are read after it.
void measureStart(benchmark::State &state, const Home &home, const QStringList &arguments, bool untilChatsShown)
{
    state.counters["store_MB"] = megabytesUnder(home.settingsFolder());
    for (auto _ : state) {
        QProcess app;
        app.setProcessEnvironment(home.environment());
        QElapsedTimer clock;
        clock.start();
        app.start(OVRI_CAPTURE, QStringList{"--report-first-frame"} + arguments);
        QByteArray output;
        double firstFrame = 0;
        double shown = 0; // the first frame with the stored chats listed
        double read = 0;  // their messages read
        while (app.waitForReadyRead(30000)) {
            output += app.readAllStandardOutput();
            if (!firstFrame && output.contains("first-frame")) {
                firstFrame = clock.nsecsElapsed() / 1e9;
                state.counters["first_frame_rss_MB"] = residentMegabytes(QString::number(app.processId()));
            }
            if (!shown && output.contains("chats-shown")) {
                shown = clock.nsecsElapsed() / 1e9;
                state.counters["chats_shown_rss_MB"] = residentMegabytes(QString::number(app.processId()));
            }
            if (!read && output.contains("chats-loaded"))
                read = clock.nsecsElapsed() / 1e9;
            if (firstFrame && (!untilChatsShown || (shown && read)))
                break;
        }
        const double megabytes = residentMegabytes(QString::number(app.processId()));
        app.kill();
        app.waitForFinished();
        if (!firstFrame || (untilChatsShown && !(shown && read))) {
            state.SkipWithError("the window or the chats were not shown");
            return;
        }
        state.SetIterationTime(firstFrame);
        if (untilChatsShown) {
            state.counters["chats_shown_ms"] = shown * 1000;
            state.counters["chats_read_ms"] = read * 1000;
            state.counters["chats_read_rss_MB"] = megabytes;
        }
    }
}

void BareWindow(benchmark::State &state)
{
    Home home;
    measureStart(state, home, {"--bare-window"}, false);
}

void EmptyStore(benchmark::State &state)
{
    Home home;
    measureStart(state, home, {"--report-chats-loaded"}, true);
}

void Store500Chats(benchmark::State &state)
{
    measureStart(state, homeWithChats(500, 16 * 1024), {"--report-chats-loaded"}, true);
}

void Store5000Chats(benchmark::State &state)
{
    measureStart(state, homeWithChats(5000, 18 * 1024), {"--report-chats-loaded"}, true);
}

void configure(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BareWindow)->Apply(configure);
BENCHMARK(EmptyStore)->Apply(configure);
BENCHMARK(Store500Chats)->Apply(configure);
BENCHMARK(Store5000Chats)->Apply(configure);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
