/*
 * Runs the wait on one single-shot timer, so the full duration and a cancellation both resume the
 * coroutine through the same timeout.
 */
#include "providers/CancellableWait.h"

#include <QCoroTimer>
#include <QTimer>

QCoro::Task<void> cancellableWait(std::chrono::milliseconds duration, CancellationToken cancel)
{
    if (cancel.isCancelled())
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // Stopping the timer instead would leave the coroutine suspended.
    QObject::connect(cancel.signal(), &CancellationSignal::cancelled, &timer, [&timer] { timer.start(0); });
    timer.start(duration);
    co_await timer;
}
