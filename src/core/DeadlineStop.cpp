/*
 * Joins the caller's stop and a timer into one token, which the first of them cancels.
 */
#include "core/DeadlineStop.h"

DeadlineStop::DeadlineStop(const CancellationToken &caller, QDeadlineTimer deadline)
{
    QObject::connect(caller.signal(), &CancellationSignal::cancelled, &m_timer, [token = m_token] { token.cancel(); });
    // A signal sent before the connection never arrives, so an earlier stop is read here.
    if (caller.isCancelled())
        m_token.cancel();
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        m_expired = true;
        m_token.cancel();
    });
    m_timer.start(std::max<qint64>(deadline.remainingTime(), 0));
}
