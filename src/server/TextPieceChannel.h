#pragma once

#include "providers/CoroutineWakeup.h"

#include <QCoroTask>
#include <QQueue>
#include <QString>
#include <optional>

// A first-in first-out queue of texts without a bound, between one producer that never waits and one
// consumer that takes the pieces at its own pace. Main thread only.
class TextPieceChannel {
public:
    void push(const QString &piece)
    {
        m_pieces.enqueue(piece);
        m_wakeup.notify();
    }
    // No more pieces will come; the consumer gets those queued, then nothing.
    void close()
    {
        m_closed = true;
        m_wakeup.notify();
    }
    // The next piece, or nothing once the channel is closed and empty.
    QCoro::Task<std::optional<QString>> next()
    {
        while (m_pieces.isEmpty() && !m_closed)
            co_await m_wakeup.next();
        if (m_pieces.isEmpty())
            co_return std::nullopt;
        co_return m_pieces.dequeue();
    }

private:
    QQueue<QString> m_pieces;
    bool m_closed = false;
    CoroutineWakeup m_wakeup;
};
