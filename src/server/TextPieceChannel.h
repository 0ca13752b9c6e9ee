#pragma once

#include "providers/CoroutineWakeup.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <utility>

// A first-in first-out queue of texts without a bound, between one producer that never waits and one
// consumer that takes the pieces at its own pace: whatever came while the consumer was busy is handed over
// together. Main thread only.
class TextPieceChannel {
public:
    void push(const QString &piece)
    {
        m_pieces << piece;
        m_wakeup.notify();
    }
    // No more pieces will come; the consumer gets those queued, then nothing.
    void close()
    {
        m_closed = true;
        m_wakeup.notify();
    }
    // Every piece queued so far, in order, once there is at least one; an empty list once the channel is
    // closed and empty.
    QCoro::Task<QStringList> nextPieces()
    {
        while (m_pieces.isEmpty() && !m_closed)
            co_await m_wakeup.next();
        co_return std::exchange(m_pieces, {});
    }

private:
    QStringList m_pieces;
    bool m_closed = false;
    CoroutineWakeup m_wakeup;
};
