#pragma once

#include <QObject>
#include <chrono>
#include <functional>

// The time and the timers that pace the typewriter, so tests can drive them by hand.
class TypewriterClock {
public:
    virtual ~TypewriterClock() = default;

    // Seconds on a monotonic clock.
    virtual double now() const = 0;

    // Runs `callback` once on this thread after `delay`, unless `context` is gone by then.
    virtual void callAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) = 0;

    // The real one: a monotonic clock and precise Qt timers.
    static TypewriterClock &monotonic();
};
