/*
 * Computes the processors' load from the ticks counted between two calls of sample(), keeping the
 * last reading as the baseline.
 */
#include "local/CPULoadSampler.h"

CPULoadSampler::CPULoadSampler(const SystemFacts &facts) : m_facts(facts) {}

std::optional<double> CPULoadSampler::sample()
{
    const auto ticks = m_facts.cpuTicks();
    if (!ticks)
        return std::nullopt;
    const auto previous = m_lastTicks;
    // Stored before the checks below, so the first call already sets the baseline for the second.
    m_lastTicks = ticks;
    if (!previous)
        return std::nullopt;
    // Unsigned differences: a counter that wrapped between the readings still gives its true difference.
    const double user = double(ticks->user - previous->user);
    const double system = double(ticks->system - previous->system);
    const double nice = double(ticks->nice - previous->nice);
    const double idle = double(ticks->idle - previous->idle);
    const double busy = user + system + nice;
    // Differences of 30 user, 10 system, 0 nice and 60 idle give 40 of 100, so 40 per cent.
    const double total = busy + idle;
    if (total <= 0)
        return std::nullopt;
    return busy / total * 100.0;
}
