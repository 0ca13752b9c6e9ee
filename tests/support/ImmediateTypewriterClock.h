#pragma once
// A typewriter clock whose timers fire at the next turn of the event loop: a paced reveal still goes through
// all of its steps, without waiting between them. For tests about what is typed out, not about its pace.

#include "providers/TypewriterClock.h"

#include <QTimer>

class ImmediateTypewriterClock final : public TypewriterClock {
public:
    double now() const override { return TypewriterClock::monotonic().now(); }

    void callAfter(std::chrono::milliseconds, QObject *context, std::function<void()> callback) override
    {
        QTimer::singleShot(0, context, std::move(callback));
    }
};
