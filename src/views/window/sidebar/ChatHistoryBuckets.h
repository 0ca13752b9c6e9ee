#pragma once

#include "HistoryCalendar.h"

#include <QList>
#include <QString>

// The date titles of the sidebar's history: "Today", "Yesterday", "Previous 7 Days", "Previous 30 Days",
// then the month ("March", or "March 2025" for another year), and the grouping of a newest-first list of
// chats under them. Days are calendar days of the calendar's time zone.
namespace ChatHistoryBuckets {

// The chats under one title, in the order of the input list.
template <typename Chat>
struct Bucket {
    QString title;
    QList<Chat> conversations;
};

// The titles of dates on one calendar. The day boundaries of the last 30 days are worked out once, and a
// month once for all its dates, so titling a long history costs a comparison or two per date.
class DateTitles {
public:
    explicit DateTitles(const HistoryCalendar &calendar);

    QString title(const QDateTime &date);

private:
    qint64 startOfDaysAgo(int days) const;

    HistoryCalendar m_calendar;
    QDate m_today;
    qint64 m_tomorrowStart, m_todayStart, m_yesterdayStart, m_sixDaysAgoStart, m_twentyNineDaysAgoStart;
    // The month last titled: its title and the moments it covers.
    QString m_monthTitle;
    qint64 m_monthStart = 0;
    qint64 m_monthEnd = 0;
};

QString bucketTitle(const QDateTime &date, const HistoryCalendar &calendar);

// Consecutive chats with the same title share a bucket; the list is taken in its order, never sorted, so
// a title met again after another starts a bucket of its own. `Chat` has an `updatedAt`.
template <typename Chat>
QList<Bucket<Chat>> dateBuckets(const QList<Chat> &conversations, const HistoryCalendar &calendar)
{
    DateTitles titles(calendar);
    QList<Bucket<Chat>> buckets;
    for (const Chat &chat : conversations) {
        QString title = titles.title(chat.updatedAt);
        if (buckets.isEmpty() || buckets.last().title != title)
            buckets.append(Bucket<Chat>{std::move(title), {}});
        buckets.last().conversations.append(chat);
    }
    return buckets;
}

} // namespace ChatHistoryBuckets
