#pragma once

#include "providers/CoroutineWakeup.h"
#include "providers/TypewriterClock.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// Sits between a streaming model client and the display. The client appends text at network speed in
// fragments of any size; the controller hands the display a growing prefix of it a few user-perceived
// characters at a time, at a pace that follows how fast text has been arriving and that speeds up
// while a backlog builds. In instant mode every fragment is shown as soon as it arrives.
//
// One controller per stream, used on the main thread: any number of append() calls, then either
// setStreamFinished(true) and co_await waitUntilCaughtUp(), or cancel().
class TypewriterStreamController : public QObject {
    Q_OBJECT
public:
    // Receives the whole text to show so far (always a prefix of everything received), not a delta.
    using DisplayUpdate = std::function<void(const QString &)>;

    TypewriterStreamController(bool instant, DisplayUpdate onDisplayUpdate,
                               TypewriterClock &clock = TypewriterClock::monotonic(), QObject *parent = nullptr);

    void append(const QString &fragment);

    bool streamFinished() const { return m_streamFinished; }
    // Set by the owner when no more text will come (normal end or stop); the reveal then types out
    // what it has and ends.
    void setStreamFinished(bool finished) { m_streamFinished = finished; }

    // Returns once the display shows everything received and the reveal has ended; at once in
    // instant mode. Needs streamFinished (or cancel()) to ever return.
    QCoro::Task<void> waitUntilCaughtUp();

    // Ends the reveal and shows everything received at once.
    void cancel();

    bool hasText() const { return !m_received.isEmpty(); }
    double recentArrivalRate() const { return m_recentArrivalRate; }
    bool isTyping() const { return m_typing; }

    // How many characters one reveal step shows, and the pause after it, for the current state.
    qsizetype revealStep(qsizetype remaining) const;
    std::chrono::milliseconds tickDelay() const;

private:
    void startTypingIfNeeded();
    void scheduleRevealStep(std::chrono::milliseconds delay);
    void runRevealStep(quint64 loop);
    void showDisplayedPrefix();
    void segmentAhead();
    void showEverything();
    // Characters still to show; the text not yet segmented is counted a character per unit, and is only there
    // while more than any step's worth of characters is segmented ahead of the display.
    qsizetype remaining() const
    {
        return m_characterEnds.size() - m_displayedCount + (m_received.size() - m_segmentedTo);
    }

    TypewriterClock &m_clock;
    const bool m_instant;
    DisplayUpdate m_onDisplayUpdate;

    QString m_received;
    QString m_shown; // the prefix of m_received on display
    // End offset in m_received of every character segmented so far: those before m_segmentedTo. A reply can
    // bring megabytes in one piece; only what the display is about to reach is segmented.
    QList<qsizetype> m_characterEnds;
    qsizetype m_segmentedTo = 0;
    qsizetype m_displayedCount = 0;
    bool m_streamFinished = false;
    bool m_typing = false;
    CoroutineWakeup m_typingEnded;
    quint64 m_loop = 0; // identifies the running reveal loop; a step of an older loop does nothing
    double m_recentArrivalRate = 48.0;
    std::optional<double> m_lastAppendTime;
};
