#pragma once

#include <QObject>
#include <memory>

// Cooperative cancellation shared between a task and whoever may stop it. Copies share one state.
// Network code connects `cancelled` to QNetworkReply::abort so a stop ends the read at once.
class CancellationSignal : public QObject {
    Q_OBJECT
signals:
    void cancelled();
};

class CancellationToken {
public:
    CancellationToken() : m_state(std::make_shared<State>()) {}

    void cancel() const
    {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        emit m_state->signal.cancelled();
    }
    bool isCancelled() const { return m_state->cancelled; }
    // The same token: copies of one another.
    bool operator==(const CancellationToken &other) const { return m_state == other.m_state; }

    // Emits once, when cancel() is first called. Lives as long as any copy of the token.
    const CancellationSignal *signal() const { return &m_state->signal; }

private:
    struct State {
        bool cancelled = false;
        CancellationSignal signal;
    };
    std::shared_ptr<State> m_state;
};
