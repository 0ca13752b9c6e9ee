#pragma once

#include "core/CancellationToken.h"

#include <QDeadlineTimer>
#include <QTimer>

// A stop that fires with the caller's stop or when a deadline passes, whichever comes first: for a transfer
// that must end as a whole by then, however steadily its bytes keep coming.
class DeadlineStop {
public:
    DeadlineStop(const CancellationToken &caller, QDeadlineTimer deadline);
    DeadlineStop(const DeadlineStop &) = delete;
    DeadlineStop &operator=(const DeadlineStop &) = delete;

    const CancellationToken &token() const { return m_token; }
    // The deadline passed (rather than the caller stopping first).
    bool expired() const { return m_expired; }

private:
    CancellationToken m_token;
    QTimer m_timer;
    bool m_expired = false;
};
