#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

// Every millisecond the window's thread is asked to answer; each gap between its answers past that millisecond
// is a stall of the event loop.
class WindowProbe {
public:
    WindowProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_gapsMs.push_back(now - m_lastMs);
            m_lastMs = now;
        });
        m_clock.start();
        m_timer.start();
    }
    double longestStallMs() const { return m_gapsMs.empty() ? 0 : *std::max_element(m_gapsMs.begin(), m_gapsMs.end()); }
    double p99Ms() const
    {
        std::vector<double> gaps = m_gapsMs;
        if (gaps.empty())
            return 0;
        std::nth_element(gaps.begin(), gaps.begin() + gaps.size() * 99 / 100, gaps.end());
        return gaps[gaps.size() * 99 / 100];
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_lastMs = 0;
    std::vector<double> m_gapsMs;
};
