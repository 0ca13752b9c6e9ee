/*
 * Supplies the real clock, counting seconds from its own creation, so only differences between
 * readings carry meaning.
 */
#include "providers/TypewriterClock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class MonotonicClock final : public TypewriterClock {
public:
    MonotonicClock() { m_elapsed.start(); }

    double now() const override { return double(m_elapsed.nsecsElapsed()) / 1e9; }

    void callAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) override
    {
        QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(callback));
    }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

TypewriterClock &TypewriterClock::monotonic()
{
    // Created on first use and never deleted, so the reference stays valid even while other
    // statics are destroyed.
    static auto *clock = new MonotonicClock;
    return *clock;
}
