#pragma once
// A typewriter clock that only moves when the test says so; due callbacks run in time order.

#include "providers/TypewriterClock.h"

#include <QPointer>
#include <vector>

class ManualTypewriterClock final : public TypewriterClock {
public:
    double now() const override { return double(m_now.count()) / 1000.0; }

    void callAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) override
    {
        m_pending.push_back({m_now + delay, m_sequence++, context, std::move(callback)});
    }

    // Moves time forward by `step`, running every callback that falls due on the way.
    void advance(std::chrono::milliseconds step)
    {
        const auto target = m_now + step;
        for (;;) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
                if (it->due <= target && (next == m_pending.end() || it->due < next->due
                                          || (it->due == next->due && it->sequence < next->sequence)))
                    next = it;
            if (next == m_pending.end())
                break;
            Pending due = std::move(*next);
            m_pending.erase(next);
            m_now = due.due;
            if (due.context)
                due.callback();
        }
        m_now = target;
    }

    std::chrono::milliseconds elapsed() const { return m_now; }

private:
    struct Pending {
        std::chrono::milliseconds due;
        quint64 sequence;
        QPointer<QObject> context;
        std::function<void()> callback;
    };
    std::chrono::milliseconds m_now{0};
    quint64 m_sequence = 0;
    std::vector<Pending> m_pending;
};
