#pragma once

#include <QTimer>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A value handed over once to the one coroutine that awaits it. The waiter resumes in a later turn of the
// event loop, after the code that answered has returned, never inside the answering call.
template <typename T>
class OneShot {
public:
    OneShot() : m_state(std::make_shared<State>()) {}

    // Hands `value` to the waiter; every later call does nothing.
    void resolve(T value)
    {
        if (m_state->value)
            return;
        m_state->value = std::move(value);
        if (m_state->waiter) {
            QTimer::singleShot(0, [state = m_state] { std::exchange(state->waiter, nullptr).resume(); });
        }
    }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
            T await_resume() const { return *state->value; }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};
