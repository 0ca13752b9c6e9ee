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

QString bucketTitle(const QDateTime &date, const HistoryCalendar &calendar);

// Consecutive chats with the same title share a bucket; the list is taken in its order, never sorted, so
// a title met again after another starts a bucket of its own. `Chat` has an `updatedAt`.
template <typename Chat>
QList<Bucket<Chat>> dateBuckets(const QList<Chat> &conversations, const HistoryCalendar &calendar)
{
    QList<Bucket<Chat>> buckets;
    for (const Chat &chat : conversations) {
        QString title = bucketTitle(chat.updatedAt, calendar);
        if (buckets.isEmpty() || buckets.last().title != title)
            buckets.append(Bucket<Chat>{std::move(title), {}});
        buckets.last().conversations.append(chat);
    }
    return buckets;
}

} // namespace ChatHistoryBuckets
