/*
 * Pins how a date becomes a history title and how a list of chats is cut into titled groups,
 * against a fixed moment instead of the system clock. The helpers build a calendar from that
 * moment, a zone and a locale, and dates in the same zone; the tests pass these to the title or
 * grouping function and compare plain strings. They share no state, so their order does not
 * matter. The expected titles are counted from the fixed moment, so moving it means working out
 * the table again.
 */
#include "support/TestMain.h"
#include "views/window/sidebar/ChatHistoryBuckets.h"

#include <QTest>

namespace {

// The least that can be grouped: updatedAt is its one date and so decides the bucket, while name
// only lets a test tell which chat landed where.
struct Chat {
    QString name;
    QDateTime updatedAt;
};

// Now is 14:30 on 14 March 2026 in New York, where the clocks went forward on 8 March.
HistoryCalendar newYork(const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates))
{
    const QTimeZone zone("America/New_York");
    // The zone is used twice: it says which instant 14:30 is, and it is the zone in which the
    // calendar counts days.
    return HistoryCalendar{QDateTime(QDate(2026, 3, 14), QTime(14, 30), zone), zone, locale};
}

// Noon is the default so that rows about whole days stay clear of midnight; rows about the edge of
// a day pass their own time.
QDateTime inNewYork(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("America/New_York"));
}

QStringList titlesOf(const QList<ChatHistoryBuckets::Bucket<Chat>> &buckets)
{
    QStringList titles;
    for (const auto &bucket : buckets)
        titles << bucket.title;
    return titles;
}

} // namespace

// The date titles of the history and the grouping under them, on a calendar given to them.
class HistoryBucketsTest : public QObject {
    Q_OBJECT
private slots:
    void titleOfADate_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("title");
        QTest::newRow("today just after midnight") << inNewYork(2026, 3, 14, 0, 0) << "Today";
        QTest::newRow("today late, after now") << inNewYork(2026, 3, 14, 23, 59) << "Today";
        // Only 14 hours and 31 minutes before now, yet yesterday: the calendar day decides, not
        // the hours gone by.
        QTest::newRow("yesterday just before midnight") << inNewYork(2026, 3, 13, 23, 59) << "Yesterday";
        QTest::newRow("yesterday at dawn") << inNewYork(2026, 3, 13, 0, 1) << "Yesterday";
        // 04:30 UTC on the 14th is still the 13th in New York: the calendar's zone decides the day.
        QTest::newRow("the zone's day, not UTC's")
            << QDateTime(QDate(2026, 3, 14), QTime(3, 30), QTimeZone::utc()) << "Yesterday";
        QTest::newRow("2 days") << inNewYork(2026, 3, 12) << "Previous 7 Days";
        // From the 8th to the 14th is 6 calendar days, although the day of the clock change had
        // only 23 hours.
        QTest::newRow("6 days, across the clock change") << inNewYork(2026, 3, 8, 1) << "Previous 7 Days";
        QTest::newRow("exactly 7 days") << inNewYork(2026, 3, 7) << "Previous 30 Days";
        QTest::newRow("29 days, previous month") << inNewYork(2026, 2, 13) << "Previous 30 Days";
        // February 2026 has 28 days, so the 12th lies 16 + 14 = 30 days back and the 13th lies 29.
        // The month's name takes over at 30.
        QTest::newRow("30 days: the month") << inNewYork(2026, 2, 12) << "February";
        QTest::newRow("earlier this year") << inNewYork(2026, 1, 1, 0, 0) << "January";
        // The year is added as soon as it differs from the calendar's current year, even for the
        // last minute of December.
        QTest::newRow("last year carries the year") << inNewYork(2025, 12, 31, 23, 59) << "December 2025";
        QTest::newRow("same month a year ago") << inNewYork(2025, 3, 14) << "March 2025";
        // Days after today have no title of their own. They share one fallback with a missing
        // date, however far ahead they lie.
        QTest::newRow("tomorrow (clock set back)") << inNewYork(2026, 3, 15) << "Previous 7 Days";
        QTest::newRow("next year") << inNewYork(2027, 1, 1) << "Previous 7 Days";
        QTest::newRow("no date") << QDateTime() << "Previous 7 Days";
    }

    void titleOfADate()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, title);
        QCOMPARE(ChatHistoryBuckets::bucketTitle(date, newYork()), title);
    }

    void monthsAreNamedInTheUsersLanguageStandingAlone()
    {
        // Russian names a month on its own differently from a month inside a date ("январь", not "января").
        QCOMPARE(ChatHistoryBuckets::bucketTitle(inNewYork(2026, 1, 5), newYork(QLocale(QLocale::Russian))),
                 QString::fromUtf8("январь"));
        QCOMPARE(ChatHistoryBuckets::bucketTitle(inNewYork(2025, 3, 5), newYork(QLocale(QLocale::German))),
                 QString::fromUtf8("März 2025"));
    }

    void newYearsEveIsYesterdayOnNewYearsDay()
    {
        const QTimeZone zone("Europe/Berlin");
        const HistoryCalendar calendar{QDateTime(QDate(2027, 1, 1), QTime(0, 5), zone), zone, QLocale(QLocale::English)};
        // Ten minutes apart but in different years: the day difference of 1 must be looked at
        // before month and year.
        QCOMPARE(ChatHistoryBuckets::bucketTitle(QDateTime(QDate(2026, 12, 31), QTime(23, 55), zone), calendar),
                 QString("Yesterday"));
        // 31 days back, so past the 30-day group, and the year shows because now is already in
        // 2027.
        QCOMPARE(ChatHistoryBuckets::bucketTitle(QDateTime(QDate(2026, 12, 1), QTime(12, 0), zone), calendar),
                 QString("December 2026"));
    }

    void consecutiveChatsShareABucketInInputOrder()
    {
        const QList<Chat> chats{
            {"future", inNewYork(2026, 3, 16)},  {"today", inNewYork(2026, 3, 14)},  {"today 2", inNewYork(2026, 3, 14, 1)},
            {"3 days", inNewYork(2026, 3, 11)},  {"feb", inNewYork(2026, 2, 1)},     {"feb 2025", inNewYork(2025, 2, 1)},
            {"out of order", inNewYork(2026, 3, 14, 9)},
        };
        // Seven chats give six buckets: only the two neighbouring chats of the 14th are joined,
        // and the last chat, also of the 14th, opens a new one.
        const auto buckets = ChatHistoryBuckets::dateBuckets(chats, newYork());
        // A title met again after another starts a second bucket; the same month of two years is two titles.
        QCOMPARE(titlesOf(buckets), (QStringList{"Previous 7 Days", "Today", "Previous 7 Days", "February",
                                                 "February 2025", "Today"}));
        QCOMPARE(buckets.at(1).conversations.size(), 2);
        QCOMPARE(buckets.at(1).conversations.at(1).name, QString("today 2"));

        // A single chat never meets a change of title, so its bucket must be given out at the end
        // of the list too.
        QCOMPARE(ChatHistoryBuckets::dateBuckets(QList<Chat>{chats.first()}, newYork()).size(), 1);
        QVERIFY(ChatHistoryBuckets::dateBuckets(QList<Chat>{}, newYork()).isEmpty());
    }
};

OVRI_TEST(HistoryBucketsTest);
#include "tst_historybuckets.moc"
