#include "providers/TypewriterStreamController.h"

#include "core/Graphemes.h"

#include <algorithm>
#include <utility>

using namespace std::chrono_literals;

namespace {
double clampedRate(double rate)
{
    return std::clamp(rate, 20.0, 420.0);
}

// Characters kept segmented ahead of the display: more than the largest step and every backlog threshold.
constexpr qsizetype segmentedAhead = 512;

// Characters in a piece, for the arrival rate. A piece too long to count cheaply is counted a character per
// unit: its rate is far above the clamp either way.
qsizetype charactersForRate(const QString &fragment)
{
    return fragment.size() <= 4096 ? Graphemes::count(fragment) : fragment.size();
}
} // namespace

TypewriterStreamController::TypewriterStreamController(bool instant, DisplayUpdate onDisplayUpdate,
                                                       TypewriterClock &clock, QObject *parent)
    : QObject(parent), m_clock(clock), m_instant(instant), m_onDisplayUpdate(std::move(onDisplayUpdate))
{
}

void TypewriterStreamController::append(const QString &fragment)
{
    if (fragment.isEmpty())
        return;
    m_received += fragment;
    const double now = m_clock.now();
    if (m_lastAppendTime) {
        const double elapsed = now - *m_lastAppendTime;
        if (elapsed > 0.001)
            m_recentArrivalRate = 0.4 * (double(charactersForRate(fragment)) / elapsed) + 0.6 * m_recentArrivalRate;
    }
    m_lastAppendTime = now;

    if (m_instant) {
        showEverything();
    } else {
        segmentAhead();
        startTypingIfNeeded();
    }
}

QCoro::Task<void> TypewriterStreamController::waitUntilCaughtUp()
{
    if (m_instant)
        co_return;
    while (m_typing)
        co_await m_typingEnded.next();
}

void TypewriterStreamController::cancel()
{
    ++m_loop;
    const bool wasTyping = std::exchange(m_typing, false);
    m_streamFinished = true;
    showEverything();
    if (wasTyping)
        m_typingEnded.notify();
}

qsizetype TypewriterStreamController::revealStep(qsizetype remaining) const
{
    const double f = clampedRate(m_recentArrivalRate) / 120.0;
    qsizetype step = 1;
    if (remaining > 300)
        step = qsizetype(18 * f + 10);
    else if (remaining > 100)
        step = qsizetype(8 * f + 4);
    else if (remaining > 25)
        step = qsizetype(3 * f + 2);
    return std::min(step, remaining);
}

std::chrono::milliseconds TypewriterStreamController::tickDelay() const
{
    const qsizetype left = remaining();
    if (left == 0)
        return 12ms;
    if (left > 250)
        return 3ms;
    if (left > 80)
        return 5ms;
    const auto paced = qint64(1000.0 / clampedRate(m_recentArrivalRate));
    return std::chrono::milliseconds(std::clamp<qint64>(paced, 4, 16));
}

void TypewriterStreamController::startTypingIfNeeded()
{
    if (m_typing)
        return;
    m_typing = true;
    ++m_loop;
    scheduleRevealStep(0ms);
}

void TypewriterStreamController::scheduleRevealStep(std::chrono::milliseconds delay)
{
    m_clock.callAfter(delay, this, [this, loop = m_loop] { runRevealStep(loop); });
}

void TypewriterStreamController::runRevealStep(quint64 loop)
{
    if (loop != m_loop || !m_typing)
        return; // this loop was cancelled
    if (const qsizetype left = remaining(); left > 0) {
        m_displayedCount = std::min(m_displayedCount + revealStep(left), m_characterEnds.size());
        showDisplayedPrefix();
        segmentAhead();
        scheduleRevealStep(tickDelay());
    } else if (!m_streamFinished) {
        scheduleRevealStep(12ms);
    } else {
        m_typing = false;
        m_typingEnded.notify();
    }
}

void TypewriterStreamController::showDisplayedPrefix()
{
    // The shown text grows where it is kept: a step copies only the characters it reveals, so it costs the
    // same however long the reply already is (as long as the display keeps no reference to the text).
    const qsizetype end = m_displayedCount == 0 ? 0 : m_characterEnds[m_displayedCount - 1];
    m_shown.append(QStringView(m_received).mid(m_shown.size(), end - m_shown.size()));
    m_onDisplayUpdate(m_shown);
}

void TypewriterStreamController::segmentAhead()
{
    const qsizetype wanted = m_displayedCount + segmentedAhead - m_characterEnds.size();
    if (wanted > 0 && m_segmentedTo < m_received.size())
        m_segmentedTo = Graphemes::appendEndsFrom(m_characterEnds, m_received, m_segmentedTo, wanted);
}

// Everything received is on display: the text not yet segmented counts as one character from here on.
void TypewriterStreamController::showEverything()
{
    if (m_segmentedTo < m_received.size()) {
        m_characterEnds << m_received.size();
        m_segmentedTo = m_received.size();
    }
    m_displayedCount = m_characterEnds.size();
    m_onDisplayUpdate(m_received);
}
