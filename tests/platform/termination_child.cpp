// Usage: termination_child
// The application's way of ending on a termination signal, without a window: it starts a run whose program
// leaves a helper in the background, prints "run <program pid> <helper pid>", saves a setting, prints
// "ready" and waits for its end.
#include "TerminationTestValues.h"

#include "platform/TerminationSignals.h"
#include "platform/UserDefaults.h"
#include "workspace/RunProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    if (!TerminationSignals::quitApplicationOnTermination(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // Outside the sandbox, so that the process ids it prints are the ones the test can look for.
    auto *run = new RunProcess({"sh", "-c", "sleep 600 & echo $$ $!; wait"}, QDir::tempPath(),
                               RunProcess::Containment::processTree);
    QObject::connect(run, &RunProcess::standardOutput, &app, [](const QString &pids) {
        UserDefaults::shared().setValue(TerminationTest::savedKey, QString(TerminationTest::savedLength, 'x'));
        std::printf("run %s\nready\n", qPrintable(pids.trimmed()));
        std::fflush(stdout);
    });
    if (!run->start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    return app.exec();
}
