#pragma once

#include <QList>
#include <QObject>
#include <coroutine>

// Lets coroutines wait until something they watch may have changed. notify() resumes every waiter in
// a later turn of the event loop, never inside the notifying call, and only once however often it is
// called before then. A notification while nobody waits is dropped, so waiters test their condition
// before they wait. Destroying the wakeup drops a resume still pending.
class CoroutineWakeup : public QObject {
public:
    void notify()
    {
        if (m_waiters.isEmpty() || m_resumeQueued)
            return;
        m_resumeQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_resumeQueued = false;
            // A resumed waiter may destroy this object; nothing of it is touched afterwards.
            const QList<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
            for (std::coroutine_handle<> waiter : waiters)
                waiter.resume();
        }, Qt::QueuedConnection);
    }

    auto next()
    {
        struct Awaiter {
            CoroutineWakeup *wakeup;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> waiter) { wakeup->m_waiters << waiter; }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    QList<std::coroutine_handle<>> m_waiters;
    bool m_resumeQueued = false;
};
