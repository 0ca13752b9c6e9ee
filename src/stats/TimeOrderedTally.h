#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

// Weighted events in time order (a prompt weighs 1, a streamed piece its tokens), answering what the
// statistics ask of a date range without scanning the events outside it: the range is found by binary
// search, totals come from running sums, days by searching each day's start.
class TimeOrderedTally {
public:
    // The events [first, end) of a range.
    struct Span {
        qsizetype first = 0;
        qsizetype end = 0;
        qsizetype size() const { return end - first; }
    };

    // An event earlier than the last one (the clock was set back) is counted at the last one's time, so the
    // order the searches rely on holds.
    void append(qint64 msecsSinceEpoch, const QString &key, qint64 weight);
    // Adds to the weight of the newest event.
    void addToLast(qint64 weight) { m_runningSums.back() += weight; }
    void reserve(qsizetype count);
    qsizetype size() const { return qsizetype(m_msecs.size()); }

    // The events from `fromMsecs` through `toMsecs`, both ends included.
    Span span(qint64 fromMsecs, qint64 toMsecs) const;
    qint64 total(Span span) const { return m_runningSums[span.end] - m_runningSums[span.first]; }
    // The weight per key, largest first; equal weights in key order.
    QList<std::pair<QString, qint64>> byKey(Span span) const;
    // The weight per local calendar day that has events, days ascending.
    QList<std::pair<QDate, qint64>> byLocalDay(Span span) const;

private:
    int indexOfKey(const QString &key);

    std::vector<qint64> m_msecs;
    std::vector<qint64> m_runningSums{0}; // m_runningSums[i]: the weight of the first i events
    std::vector<int> m_keyIndex;
    QStringList m_keys;
    QHash<QString, int> m_indexOfKey;
    std::array<int, 4> m_recentKeys{-1, -1, -1, -1}; // the keys found last, the latest first
};
