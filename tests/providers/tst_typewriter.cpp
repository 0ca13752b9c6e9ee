/*
 * Drives TypewriterStreamController with a clock moved by hand and compares the texts it hands to
 * its callback, each being the whole prefix shown so far. Appended fragments feed a backlog and,
 * when time has passed since the previous one, a smoothed arrival rate that starts at 48
 * characters per second. Rate and backlog together set how much a step adds and how long the pause
 * after it is. Typing ends once the backlog is empty and the stream is marked finished, or at once
 * on cancel; in instant mode text is shown inside append.
 */
#include "providers/TypewriterStreamController.h"
#include "support/ManualTypewriterClock.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// A controller on a manual clock that records every text it was told to show.
struct Harness {
    ManualTypewriterClock clock;
    QStringList shown;
    // Uses clock and shown, so it is declared after them: members are built in order and destroyed
    // in reverse. The callback holds this, so a Harness must not be copied or moved.
    TypewriterStreamController typewriter{false, [this](const QString &text) { shown << text; }, clock};

    QList<qsizetype> shownLengths() const
    {
        QList<qsizetype> lengths;
        for (const QString &text : shown)
            lengths << text.size();
        return lengths;
    }
};

QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

bool finishes(QCoro::Task<void> &task)
{
    QCoreApplication::processEvents(); // the end of the reveal reaches waiters through the event loop
    return task.isReady();
}
} // namespace

class TypewriterTest : public QObject {
    Q_OBJECT
private slots:
    void firstFragmentRevealsOneCharacterEvery16ms()
    {
        Harness h;
        h.typewriter.append("Hello");
        QCOMPARE(h.typewriter.recentArrivalRate(), 48.0);
        h.clock.advance(0ms);
        QCOMPARE(h.shown, QStringList{"H"});
        h.clock.advance(15ms);
        QCOMPARE(h.shown.size(), 1);
        h.clock.advance(1ms);
        QCOMPARE(h.shown.last(), QString("He"));
        h.clock.advance(48ms);
        QCOMPARE(h.shown, (QStringList{"H", "He", "Hel", "Hell", "Hello"}));
        QVERIFY(h.typewriter.isTyping()); // waits for more text while the stream is open
        h.typewriter.setStreamFinished(true);
        // The finish is taken up at a tick, and with nothing left to show the pause is 12 ms.
        h.clock.advance(12ms);
        QVERIFY(!h.typewriter.isTyping());
    }

    void arrivalRateFollowsTheStream()
    {
        Harness h;
        h.typewriter.append("abc");
        h.clock.advance(500ms);
        h.typewriter.append(repeated('x', 200));
        // 200 characters in 500 ms are 400 per second, so the rate becomes 160 + 28.8 = 188.8; the
        // first fragment has no interval and left it at 48.
        QCOMPARE(h.typewriter.recentArrivalRate(), 0.4 * 400 + 0.6 * 48);

        // A fragment within 1 ms of the previous one leaves the rate alone but still counts as the latest.
        const double rate = h.typewriter.recentArrivalRate();
        h.typewriter.append("y");
        QCOMPARE(h.typewriter.recentArrivalRate(), rate);
        h.clock.advance(100ms);
        h.typewriter.append(repeated('z', 10));
        // Ten characters in 100 ms are 100 per second: 40 + 113.28 = 153.28.
        QCOMPARE(h.typewriter.recentArrivalRate(), 0.4 * 100 + 0.6 * rate);
    }

    void emptyFragmentChangesNothing()
    {
        Harness h;
        h.typewriter.append(QString());
        QVERIFY(!h.typewriter.isTyping());
        QVERIFY(!h.typewriter.hasText());
        h.clock.advance(100ms);
        QVERIFY(h.shown.isEmpty());
    }

    void stepsFollowTheArrivalRate_data()
    {
        QTest::addColumn<QList<int>>("later");       // characters appended 1 s apart after a first fragment
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<qsizetype>>("steps"); // for 20, 60, 200 and 400 remaining characters
        QTest::newRow("starting rate") << QList<int>{} << 48.0 << QList<qsizetype>{1, 3, 7, 17};
        // One second apart, a fragment's length is its rate: 0.4 * 240 + 0.6 * 48 = 124.8. In the
        // last row the two single characters give 29.2, then 17.92.
        QTest::newRow("mid") << QList<int>{240} << 124.8 << QList<qsizetype>{1, 5, 12, 28};
        QTest::newRow("420 or more") << QList<int>{3000} << 1228.8 << QList<qsizetype>{1, 12, 32, 73};
        QTest::newRow("20 or less") << QList<int>{1, 1} << 17.92 << QList<qsizetype>{1, 2, 5, 13};
    }

    void stepsFollowTheArrivalRate()
    {
        QFETCH(QList<int>, later);
        QFETCH(double, rate);
        QFETCH(QList<qsizetype>, steps);
        Harness h;
        h.typewriter.append("a");
        for (int characters : later) {
            h.clock.advance(1000ms);
            h.typewriter.append(repeated('b', characters));
        }
        QVERIFY(qFuzzyCompare(h.typewriter.recentArrivalRate(), rate));
        const QList<qsizetype> remaining{20, 60, 200, 400};
        for (int i = 0; i < remaining.size(); ++i)
            QCOMPARE(h.typewriter.revealStep(remaining[i]), steps[i]);
        QCOMPARE(h.typewriter.revealStep(2), 1);
    }

    void pausesFollowTheBacklog()
    {
        Harness h;
        QCOMPARE(h.typewriter.tickDelay(), 12ms);
        h.typewriter.append(repeated('a', 50));
        QCOMPARE(h.typewriter.tickDelay(), 16ms); // 1000 / 48 cut to 20, clamped to 16
        // No time passes between these fragments, so the rate stays at 48 and the backlog of 90,
        // then 290, alone shortens the pause.
        h.typewriter.append(repeated('a', 40));
        QCOMPARE(h.typewriter.tickDelay(), 5ms);
        h.typewriter.append(repeated('a', 200));
        QCOMPARE(h.typewriter.tickDelay(), 3ms);

        Harness fast; // at 250 characters per second or more: every 4 ms
        fast.typewriter.append("a");
        fast.clock.advance(10ms);
        // Twenty characters in 10 ms are 2000 per second, which lifts the rate to 828.8.
        fast.typewriter.append(repeated('b', 20));
        QCOMPARE(fast.typewriter.tickDelay(), 4ms);
    }

    void largeBacklogAtHighRate()
    {
        Harness h;
        QList<std::chrono::milliseconds> times;
        TypewriterStreamController typewriter(false, [&](const QString &text) {
            h.shown << text;
            times << h.clock.elapsed();
        }, h.clock);
        typewriter.append("a");
        h.clock.advance(100ms);
        typewriter.append(repeated('b', 999)); // rate far above 420
        typewriter.setStreamFinished(true);
        // The single letter shown before the big fragment is dropped, so the expected lengths
        // begin with 1 + 73 = 74.
        h.shown.clear();
        times.clear();
        h.clock.advance(1000ms);

        // While more than 300 remain: 73 characters every 3 ms; then 32 at a time.
        QList<qsizetype> expected;
        for (int step = 1; step <= 10; ++step)
            expected << 1 + 73 * step;
        // The tenth step starts with 342 left and still takes 73, reaching 731; the 269 then left
        // fall below 300 and the step drops to 32.
        expected << 731 + 32;
        QCOMPARE(h.shownLengths().first(11), expected);
        for (int i = 1; i < 11; ++i)
            QCOMPARE(times[i] - times[i - 1], 3ms);
        QCOMPARE(h.shown.last().size(), 1000);
        QVERIFY(!typewriter.isTyping());
    }

    void revealNeverSplitsAUserPerceivedCharacter()
    {
        Harness h;
        const QString family = QString::fromUtf8("👨‍👩‍👧‍👦");
        const QString accented = QString::fromUtf8("e\u0301");
        h.typewriter.append("ab" + family + accented);
        h.clock.advance(200ms);
        // The family is 11 UTF-16 units, four surrogate pairs and three joiners, yet appears in
        // one step, as does the letter with its accent.
        QCOMPARE(h.shown, (QStringList{"a", "ab", "ab" + family, "ab" + family + accented}));

        // Qt's segmentation finds a boundary inside an emoji that a spacing mark follows; the reveal
        // still never shows half of its surrogate pair.
        Harness marked;
        marked.typewriter.append(QString::fromUtf8("😀\u0903x"));
        marked.clock.advance(200ms);
        for (const QString &text : marked.shown)
            QVERIFY(!text.back().isHighSurrogate());
        QCOMPARE(marked.shown.last(), QString::fromUtf8("😀\u0903x"));

        // Pieces are segmented in their place after the text before them.
        Harness pieces;
        for (const char *piece : {"a👍", "😀b", "e\u0301👍", "\r\n"})
            pieces.typewriter.append(QString::fromUtf8(piece));
        pieces.clock.advance(200ms);
        QCOMPARE(pieces.shown, (QStringList{"a", "a👍", "a👍😀", "a👍😀b", "a👍😀be\u0301", "a👍😀be\u0301👍",
                                            "a👍😀be\u0301👍\r\n"}));
    }

    // A piece of megabytes is segmented only as the display comes near it: the steps are whole characters as
    // ever, and Stop shows all of it.
    void aHugePieceRevealsInWholeCharacters()
    {
        Harness h;
        h.typewriter.append(QString::fromUtf8("e\u0301").repeated(1'000'000));
        h.clock.advance(300ms);
        // Enough steps must have happened for the loop to prove something; a character here is two
        // units, so an odd length would mean one was split.
        QVERIFY(h.shown.size() > 10);
        for (const QString &text : std::as_const(h.shown))
            QVERIFY(text.size() % 2 == 0);
        h.typewriter.cancel();
        QCOMPARE(h.shown.last().size(), 2'000'000);
        QVERIFY(!h.typewriter.isTyping());
    }

    void instantModeShowsEverythingAtOnce()
    {
        QStringList shown;
        TypewriterStreamController typewriter(true, [&](const QString &text) { shown << text; });
        typewriter.append("Hel");
        typewriter.append("lo");
        QCOMPARE(shown, (QStringList{"Hel", "Hello"}));
        // Holds although the stream was never marked finished: there is no backlog to reveal, so
        // waiters need not wait either.
        QVERIFY(!typewriter.isTyping());
        auto wait = typewriter.waitUntilCaughtUp();
        QVERIFY(wait.isReady());
    }

    void cancelShowsEverythingAndEndsTheReveal()
    {
        Harness h;
        h.typewriter.append(repeated('a', 500));
        // The first step is shown and then cleared, so that what is recorded next comes from
        // cancel alone.
        h.clock.advance(0ms);
        h.shown.clear();
        h.typewriter.cancel();
        QCOMPARE(h.shown, QStringList{repeated('a', 500)});
        QVERIFY(h.typewriter.streamFinished());
        QVERIFY(!h.typewriter.isTyping());
        h.clock.advance(100ms);
        QCOMPARE(h.shown.size(), 1);
        auto wait = h.typewriter.waitUntilCaughtUp();
        QVERIFY(wait.isReady());
    }

    void waitUntilCaughtUpNeedsTheEndOfTheStream()
    {
        Harness h;
        h.typewriter.append("abc");
        auto wait = h.typewriter.waitUntilCaughtUp();
        h.clock.advance(1000ms);
        QCOMPARE(h.shown.last(), QString("abc"));
        // The whole text is visible, but more could still arrive. finishes runs the event loop
        // first, so a wake-up that was merely queued would be caught.
        QVERIFY(!finishes(wait));

        h.typewriter.setStreamFinished(true);
        h.clock.advance(12ms);
        QVERIFY(finishes(wait));
    }

    void appendAfterTheEndRevealsAndEndsAgain()
    {
        Harness h;
        h.typewriter.setStreamFinished(true);
        h.typewriter.append("ab");
        h.clock.advance(100ms);
        QVERIFY(!h.typewriter.isTyping());
        // The finished mark set at the start stays in force, so this text restarts the reveal and
        // typing ends after it without a second mark.
        h.typewriter.append("c");
        QVERIFY(h.typewriter.isTyping());
        h.clock.advance(100ms);
        QCOMPARE(h.shown.last(), QString("abc"));
        QVERIFY(!h.typewriter.isTyping());
    }
};
OVRI_TEST(TypewriterTest);

#include "tst_typewriter.moc"
