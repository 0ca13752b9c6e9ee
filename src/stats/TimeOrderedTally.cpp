/*
 * Keeps weighted events in parallel vectors, so that sums over a time range come from subtraction.
 * Appending turns the key into a small number and extends the times, the running sums and the key
 * numbers together. A query first turns two times into a span of positions with span(), then hands
 * that span to the totals, which use it as an index unchecked. A span must therefore come from the
 * same tally.
 */
#include "stats/TimeOrderedTally.h"

#include <QDateTime>
#include <algorithm>

// Streamed pieces come in runs of one model and a history moves between a few: the keys found last are
// compared before a key is hashed, which costs more than comparing a few short texts.
int TimeOrderedTally::indexOfKey(const QString &key)
{
    const auto recent = std::find_if(m_recentKeys.begin(), m_recentKeys.end(),
                                     [&](int index) { return index >= 0 && m_keys[index] == key; });
    if (recent != m_recentKeys.end()) {
        // Copied before the rotation, after which `recent` points at a different entry.
        const int index = *recent;
        std::rotate(m_recentKeys.begin(), recent, recent + 1); // to the front
        return index;
    }
    auto found = m_indexOfKey.constFind(key);
    if (found == m_indexOfKey.cend()) {
        // The number is the key's position in m_keys, so it must be taken before the key is
        // appended.
        found = m_indexOfKey.insert(key, int(m_keys.size()));
        m_keys.append(key);
    }
    std::rotate(m_recentKeys.begin(), m_recentKeys.end() - 1, m_recentKeys.end()); // the oldest goes
    m_recentKeys.front() = *found;
    return *found;
}

void TimeOrderedTally::append(qint64 msecsSinceEpoch, const QString &key, qint64 weight)
{
    const int index = indexOfKey(key);
    m_msecs.push_back(m_msecs.empty() ? msecsSinceEpoch : std::max(msecsSinceEpoch, m_msecs.back()));
    m_runningSums.push_back(m_runningSums.back() + weight);
    m_keyIndex.push_back(index);
}

void TimeOrderedTally::reserve(qsizetype count)
{
    m_msecs.reserve(count);
    // One more than the events, for the leading 0.
    m_runningSums.reserve(count + 1);
    m_keyIndex.reserve(count);
}

TimeOrderedTally::Span TimeOrderedTally::span(qint64 fromMsecs, qint64 toMsecs) const
{
    const auto first = std::lower_bound(m_msecs.begin(), m_msecs.end(), fromMsecs);
    // Searching from `first` gives an empty span, not a negative one, when `toMsecs` lies before
    // `fromMsecs`.
    const auto end = std::upper_bound(first, m_msecs.end(), toMsecs);
    return {first - m_msecs.begin(), end - m_msecs.begin()};
}

QList<std::pair<QString, qint64>> TimeOrderedTally::byKey(Span span) const
{
    std::vector<qint64> sums(m_keys.size(), 0);
    // Tells a key whose weights add up to 0 from one without events in the span.
    std::vector<bool> seen(m_keys.size(), false);
    for (qsizetype i = span.first; i < span.end; ++i) {
        const int key = m_keyIndex[i];
        // With running sums 0, 5, 8 the second event weighs 8 - 5 = 3.
        sums[key] += m_runningSums[i + 1] - m_runningSums[i];
        seen[key] = true;
    }
    QList<std::pair<QString, qint64>> result;
    for (qsizetype key = 0; key < m_keys.size(); ++key) {
        if (seen[key])
            result.append({m_keys[key], sums[key]});
    }
    std::sort(result.begin(), result.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return result;
}

QList<std::pair<QDate, qint64>> TimeOrderedTally::byLocalDay(Span span) const
{
    QList<std::pair<QDate, qint64>> days;
    const auto end = m_msecs.begin() + span.end;
    auto position = m_msecs.begin() + span.first;
    while (position < end) {
        const QDate day = QDateTime::fromMSecsSinceEpoch(*position).date();
        // The next day's start is asked of the calendar, since a day with a clock change does not
        // last 24 hours. It lies after `*position`, so each round moves forward.
        const qint64 nextDayStart = day.addDays(1).startOfDay().toMSecsSinceEpoch();
        const auto next = std::lower_bound(position, end, nextDayStart);
        const qsizetype from = position - m_msecs.begin();
        const qsizetype to = next - m_msecs.begin();
        days.append({day, m_runningSums[to] - m_runningSums[from]});
        position = next;
    }
    return days;
}
