#pragma once

#include "platform/SystemFacts.h"

#include <optional>

// Turns two successive readings of the processors' tick counters into a load in per cent. Keep one per
// owner and use it from one thread.
class CPULoadSampler {
public:
    explicit CPULoadSampler(const SystemFacts &facts = SystemFacts::system());

    // The load since the previous reading, 0 to 100. Nothing on the first reading, when no tick has passed
    // since the previous one, or when the counters cannot be read (the previous reading is then kept).
    std::optional<double> sample();

private:
    const SystemFacts &m_facts;
    std::optional<SystemFacts::CpuTicks> m_lastTicks;
};
