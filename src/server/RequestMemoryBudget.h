#pragma once

#include <QtGlobal>

// The bytes of requests that the connections of one server hold while they read them, kept within one cap
// for all of them together. Main thread only.
class RequestMemoryBudget {
public:
    explicit RequestMemoryBudget(qint64 cap) : m_cap(cap) {}

    // Takes `bytes` more; false, taking nothing, when that would pass the cap.
    bool take(qint64 bytes)
    {
        if (bytes > m_cap - m_held)
            return false;
        m_held += bytes;
        return true;
    }
    void giveBack(qint64 bytes) { m_held -= bytes; }
    qint64 held() const { return m_held; }

private:
    qint64 m_cap;
    qint64 m_held = 0;
};
