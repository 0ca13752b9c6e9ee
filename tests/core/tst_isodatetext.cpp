/*
 * Checks a text writer and reader for UTC times against Qt, which serves as the reference for
 * both. Writing is compared over thousands of instants, reading over a table that says which texts
 * the reader takes itself and which it declines with an empty optional. A last pass feeds the
 * writer's output back to the reader and expects the instant cut down to whole seconds.
 */
#include "core/IsoDateText.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

// The direct writer and reader of "yyyy-MM-ddTHH:mm:ssZ" agree with Qt's formatter and parser.
class IsoDateTextTest : public QObject {
    Q_OBJECT
private slots:
    void writesAsQtFormats()
    {
        const auto qtText = [](qint64 msecs) {
            return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()).toString("yyyy-MM-ddTHH:mm:ss'Z'");
        };
        // Instants from year 1 to year 5169, before and after 1970, with and without milliseconds, and every
        // edge of a day around the leap days of 1900, 2000 and 2024.
        const qint64 first = -62135596800000, last = 100'978'307'199'000;
        // -1 is 1969-12-31T23:59:59.999 and must be written as that second; a division rounding
        // towards zero would give 1970-01-01T00:00:00.
        QList<qint64> instants{first, first + 999, -1, 0, 999, last, last + 999};
        // The step is 7,777,777,777 ms, about 90 days and 30 minutes, so both the date and the
        // time of day shift from one instant to the next.
        for (qint64 at = first; at < last; at += 7'777'777'777'777 / 1000)
            instants << at << at + 123;
        for (const char *day : {"1900-02-28", "1900-03-01", "2000-02-29", "2024-02-29", "2024-12-31"}) {
            const qint64 midnight = QDateTime(QDate::fromString(day, Qt::ISODate), QTime(0, 0), QTimeZone::utc())
                                        .toMSecsSinceEpoch();
            instants << midnight << midnight - 1 << midnight + 86'399'999;
        }
        for (const qint64 msecs : instants)
            QCOMPARE(IsoDateText::utcText(msecs), qtText(msecs));
    }

    void readsItsOwnFormAsQtParsesIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("direct"); // read here; otherwise left to Qt's parser
        QTest::newRow("plain") << "2024-04-01T09:00:03Z" << true;
        QTest::newRow("first second of year 1") << "0001-01-01T00:00:00Z" << true;
        QTest::newRow("last second of a year") << "9999-12-31T23:59:59Z" << true;
        QTest::newRow("leap day") << "2000-02-29T12:00:00Z" << true;
        QTest::newRow("no leap day in 1900") << "1900-02-29T12:00:00Z" << false;
        QTest::newRow("day 31 of April") << "2024-04-31T00:00:00Z" << false;
        QTest::newRow("month 13") << "2024-13-01T00:00:00Z" << false;
        QTest::newRow("year 0") << "0000-01-01T00:00:00Z" << false;
        QTest::newRow("end of the day") << "2024-04-01T24:00:00Z" << false;
        QTest::newRow("leap second") << "2016-12-31T23:59:60Z" << false;
        QTest::newRow("minute 60") << "2024-04-01T10:60:00Z" << false;
        QTest::newRow("offset") << "2024-04-01T09:00:03+02:00" << false;
        QTest::newRow("fraction") << "2024-04-01T09:00:03.5Z" << false;
        QTest::newRow("lower-case z") << "2024-04-01T09:00:03z" << false;
        QTest::newRow("space for T") << "2024-04-01 09:00:03Z" << false;
        // A general number parser takes "+4" as 4, and the text still has 20 characters, so
        // neither its length nor its value gives it away.
        QTest::newRow("sign in a field") << "2024-+4-01T09:00:03Z" << false;
        QTest::newRow("Arabic-Indic digit") << QString("2024-04-0\u0661T09:00:03Z") << false;
        QTest::newRow("empty") << "" << false;
    }

    void readsItsOwnFormAsQtParsesIt()
    {
        QFETCH(QString, text);
        QFETCH(bool, direct);
        const std::optional<qint64> read = IsoDateText::fromUtcText(text);
        QCOMPARE(read.has_value(), direct);
        if (direct)
            QCOMPARE(*read, QDateTime::fromString(text, Qt::ISODate).toMSecsSinceEpoch());
    }

    void readsWhatItWrites()
    {
        for (qint64 at = -62135596800000; at < 100'978'307'199'000; at += 3'333'333'333'333 / 100) {
            // C++ remainders take the sign of the dividend: for at = -1, -1 % 1000 is -1, adding
            // 1000 gives 999, and second becomes -1000. The 123 ms added below must vanish again
            // in the writing.
            const qint64 second = at - ((at % 1000) + 1000) % 1000; // whole seconds, towards the past
            QCOMPARE(IsoDateText::fromUtcText(IsoDateText::utcText(second + 123)), std::optional(second));
        }
    }
};

OVRI_TEST(IsoDateTextTest);
#include "tst_isodatetext.moc"
