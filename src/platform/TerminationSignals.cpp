/*
 * Turns termination signals into an ordinary quit. A signal's handler puts a byte in a pipe, which
 * wakes a notifier in the main event loop; its slot empties the pipe and asks that loop to exit
 * with status 0. The pipe and notifier are set up before the handlers, so an early signal waits in
 * the pipe.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr std::array handledSignals{SIGTERM, SIGINT, SIGHUP};

// The handler only writes to this pipe; the main thread reads it through its event loop.
int pipeWriteEnd = -1;

void onSignal(int signalNumber)
{
    // Async-signal-safe: one write, errno as it was. A full pipe already holds a request to quit.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

QString systemError(const char *what)
{
    return QString::fromLatin1(what) + ": " + QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

bool TerminationSignals::quitApplicationOnTermination(QString &error)
{
    QCoreApplication *application = QCoreApplication::instance();
    Q_ASSERT(application && pipeWriteEnd < 0);

    std::array<int, 2> ends{};
    // Non-blocking at both ends: a full pipe can't stall the handler, and the draining loop ends
    // once the pipe is empty. Close-on-exec keeps both ends out of programs started later.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        error = systemError("cannot make a pipe for signals");
        return false;
    }
    pipeWriteEnd = ends[1];

    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [readEnd = ends[0]] {
        char drained[16];
        while (::read(readEnd, drained, sizeof drained) > 0) {
        }
        QCoreApplication::exit(0);
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : handledSignals) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            error = systemError("cannot catch a termination signal");
            return false;
        }
    }
    return true;
}
