/*
 * Turns clock time into a blinking flag: a timer prompts the readings, but the phase comes from
 * one clock that all instances share.
 */
#include "views/chat/CursorBlink.h"

#include <QDateTime>

namespace {
CursorBlink::Clock &blinkClock()
{
    static CursorBlink::Clock current;
    return current;
}
} // namespace

CursorBlink::CursorBlink(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &CursorBlink::tick);
}

void CursorBlink::setClock(Clock clock)
{
    blinkClock() = std::move(clock);
}

void CursorBlink::setRunning(bool running)
{
    if (running == m_timer.isActive())
        return;
    if (running) {
        // The first timeout is 500 ms away, so brightness left from an earlier run is corrected
        // now.
        tick();
        m_timer.start();
    } else {
        m_timer.stop();
    }
    emit runningChanged();
}

void CursorBlink::tick()
{
    const qint64 now = blinkClock() ? blinkClock()() : QDateTime::currentMSecsSinceEpoch();
    // At 1700 ms, 1700 / 500 gives 3, which is odd, so faint.
    const bool bright = isBrightAt(now);
    if (bright == m_bright)
        return;
    m_bright = bright;
    emit brightChanged();
}
