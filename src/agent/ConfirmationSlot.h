#pragma once

#include "agent/OneShot.h"

#include <QCoroTask>
#include <functional>
#include <optional>

// One confirmation gate's waiting place: the published request that a dialog shows, and the one parked
// waiter that the user's answer wakes. A newer request answers a still-waiting older one with the refusal
// first, so no waiter is left suspended for ever; the older gate then leaves the newer request on show.
template <typename Request, typename Answer>
class ConfirmationSlot {
public:
    explicit ConfirmationSlot(std::function<void()> pendingChanged) : m_pendingChanged(std::move(pendingChanged)) {}

    const std::optional<Request> &pending() const { return m_pending; }

    QCoro::Task<Answer> ask(Request request, Answer refusal)
    {
        if (m_waiter)
            m_waiter->resolve(refusal);
        OneShot<Answer> waiter;
        m_waiter = waiter;
        const quint64 number = ++m_lastRequest;
        setPending(std::move(request));
        const Answer answer = co_await waiter;
        if (m_lastRequest == number)
            setPending(std::nullopt);
        co_return answer;
    }

    // Wakes the waiter, if any, and empties the slot; the woken gate clears the published request.
    void respond(Answer answer)
    {
        if (m_waiter)
            m_waiter->resolve(answer);
        m_waiter.reset();
    }

private:
    void setPending(std::optional<Request> request)
    {
        if (m_pending == request)
            return;
        m_pending = std::move(request);
        m_pendingChanged();
    }

    std::function<void()> m_pendingChanged;
    std::optional<Request> m_pending;
    std::optional<OneShot<Answer>> m_waiter;
    quint64 m_lastRequest = 0;
};
