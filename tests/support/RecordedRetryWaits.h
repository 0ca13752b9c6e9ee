#pragma once
// While alive, the waits between retry attempts take no time and are recorded instead.

#include "providers/TransientHTTPRetry.h"

#include <QList>
#include <chrono>
#include <functional>

class RecordedRetryWaits {
public:
    // `during` runs in place of each wait (a test may change the server there).
    explicit RecordedRetryWaits(std::function<void()> during = {})
        : m_during(std::move(during)),
          m_previous(TransientHTTPRetry::replaceWait([this](std::chrono::milliseconds wait, CancellationToken) -> QCoro::Task<void> {
              m_waits << wait;
              if (m_during)
                  m_during();
              co_return;
          }))
    {
    }
    ~RecordedRetryWaits() { TransientHTTPRetry::replaceWait(std::move(m_previous)); }
    RecordedRetryWaits(const RecordedRetryWaits &) = delete;
    RecordedRetryWaits &operator=(const RecordedRetryWaits &) = delete;

    const QList<std::chrono::milliseconds> &waits() const { return m_waits; }

private:
    QList<std::chrono::milliseconds> m_waits;
    std::function<void()> m_during;
    TransientHTTPRetry::Wait m_previous;
};
