#include "app/ChatModelFixture.h"
#include "providers/ModelPreferencesStore.h"
#include "stats/StatisticsTracker.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/statistics/ChartGeometry.h"
#include "views/statistics/CostFigures.h"
#include "views/statistics/StatisticsDateRange.h"
#include "views/statistics/StatisticsLiveFeed.h"
#include "views/statistics/UsageHistoryFigures.h"

#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <ctime>

namespace {
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// One streamed piece as the streaming clients report it.
struct Piece {
    QDateTime at;
    QString model;
    qint64 characters;
};

// Pieces of one send: `count` pieces of `model` from `start`, `stepMs` apart, of the sizes in `sizes` in turn.
QList<Piece> send(const QDateTime &start, const QString &model, int count, qint64 stepMs, const QList<qint64> &sizes)
{
    QList<Piece> pieces;
    for (int i = 0; i < count; ++i)
        pieces.append({start.addMSecs(i * stepMs), model, sizes[i % sizes.size()]});
    return pieces;
}

qint64 tokensOf(const Piece &piece)
{
    return (piece.characters + 3) / 4;
}

// What the cost cards show for a range, worked out piece by piece: total, {modelId, tokens} rows (largest
// first, equal totals by id), {day, value} days.
struct CostCards {
    qint64 total = 0;
    QVariantList models;
    QVariantList days;
    bool operator==(const CostCards &) const = default;
};

CostCards expectedCards(const QList<Piece> &pieces, const QDateTime &from, const QDateTime &to)
{
    CostCards cards;
    QMap<QString, qint64> byModel;
    QMap<QDate, qint64> byDay;
    for (const Piece &piece : pieces) {
        if (piece.at < from || piece.at > to)
            continue;
        cards.total += tokensOf(piece);
        byModel[piece.model] += tokensOf(piece);
        byDay[piece.at.toLocalTime().date()] += tokensOf(piece);
    }
    QList<std::pair<QString, qint64>> models(byModel.keyValueBegin(), byModel.keyValueEnd());
    std::stable_sort(models.begin(), models.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (const auto &[model, tokens] : models)
        cards.models.append(QVariantMap{{"modelId", model}, {"tokens", tokens}});
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
        cards.days.append(QVariantMap{{"day", it.key().toString(Qt::ISODate)}, {"value", it.value()}});
    return cards;
}

CostCards shownCards(const CostFigures &cost)
{
    CostCards cards{.total = cost.totalTokens(), .models = {}, .days = cost.tokenDays()};
    for (const QVariant &row : cost.modelRows())
        cards.models.append(QVariantMap{{"modelId", row.toMap()["modelId"]}, {"tokens", row.toMap()["tokens"]}});
    return cards;
}

QVariantList column(const QVariantList &rows, const char *key)
{
    QVariantList values;
    for (const QVariant &row : rows)
        values.append(row.toMap().value(key));
    return values;
}
} // namespace

// What the statistics page computes for its cards and charts, on a tracker with a clock the test moves and a
// time zone with daylight saving time.
class StatisticsFiguresTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<StatisticsTracker> m_tracker;
    QDateTime m_now;
    QByteArray m_previousZone;

    void promptAt(const QDateTime &at, const QString &model)
    {
        m_now = at;
        m_tracker->recordUserPrompt(model);
    }
    void tokensAt(const QDateTime &at, const QString &model, qint64 tokens)
    {
        m_now = at;
        m_tracker->setCurrentGeneratingModel(model);
        m_tracker->recordGeneratedCharacters(tokens * 4);
        m_tracker->setCurrentGeneratingModel(QString());
    }

private slots:
    void initTestCase()
    {
        m_previousZone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void cleanupTestCase()
    {
        qputenv("TZ", m_previousZone);
        tzset();
    }
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_defaults = m_environment->openDefaults();
        m_now = local(2026, 12, 9, 10, 0); // a Wednesday
        m_tracker = std::make_unique<StatisticsTracker>(*m_defaults, m_environment->dataHome(), [this] { return m_now; });
    }
    void cleanup()
    {
        m_tracker.reset();
        m_defaults.reset();
        m_environment.reset();
    }

    // Whole local days: eight of them at first, the From and To days swapped when crossed.
    void dateRangeCoversWholeLocalDays()
    {
        StatisticsDateRange range(*m_tracker);
        QCOMPARE(range.lower(), local(2026, 12, 2, 0, 0));
        QCOMPARE(range.upper(), QDate(2026, 12, 10).startOfDay().addMSecs(-1));

        QVERIFY(range.setFromText("2026-12-12"));
        QCOMPARE(range.lower(), local(2026, 12, 9, 0, 0));
        QCOMPARE(range.upper(), QDate(2026, 12, 13).startOfDay().addMSecs(-1));
        QVERIFY(!range.setToText("12/13/2026"));
        QCOMPARE(range.toText(), "2026-12-09");

        // The day summer time ends has 25 hours; all of them belong to it.
        range.setDays(QDate(2026, 10, 25), QDate(2026, 10, 25));
        QCOMPARE(range.lower().msecsTo(range.upper()) + 1, qint64(25) * 3600 * 1000);

        m_now = local(2026, 12, 10, 0, 5);
        range.showToday();
        QCOMPARE(range.lower(), local(2026, 12, 10, 0, 0));
        QCOMPARE(range.upper(), QDate(2026, 12, 11).startOfDay().addMSecs(-1));
    }

    void sevenDaysReachTheSameWeekdayAWeekBack()
    {
        promptAt(local(2026, 12, 1, 9, 0), "a"); // eight days back: outside
        promptAt(local(2026, 12, 2, 9, 0), "a"); // seven days back: inside
        m_now = local(2026, 12, 9, 10, 0);
        StatisticsDateRange range(*m_tracker);
        UsageHistoryFigures figures(*m_tracker);
        figures.setRange(&range);
        range.showLastDays(7);
        QCOMPARE(figures.totalPrompts(), 1);
        range.showLastDays(30);
        QCOMPARE(figures.totalPrompts(), 2);
        promptAt(local(2026, 12, 9, 11, 0), "a"); // a prompt sent while the page is open counts at once
        QTRY_COMPARE(figures.totalPrompts(), 3);
    }

    void usageFiguresNameTheBusiestWeekdayAndScaleItsBar()
    {
        ModelPreferencesStore::shared().setNickname("  ", "blank-nick");
        promptAt(local(2026, 11, 16, 9, 0), "blank-nick"); // a Monday
        promptAt(local(2026, 11, 19, 9, 0), QString());    // a Thursday, no model
        promptAt(local(2026, 11, 23, 9, 0), "blank-nick"); // Mondays
        promptAt(local(2026, 11, 30, 9, 0), "blank-nick");
        m_now = local(2026, 12, 9, 10, 0);
        StatisticsDateRange range(*m_tracker);
        range.showLastDays(30);
        UsageHistoryFigures figures(*m_tracker);
        figures.setRange(&range);

        QCOMPARE(figures.mostActiveDay(), "Monday");
        QCOMPARE(column(figures.weekdayRows(), "label"),
                 (QVariantList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
        QCOMPARE(column(figures.weekdayRows(), "count"), (QVariantList{0, 3, 0, 0, 1, 0, 0}));
        QCOMPARE(column(figures.weekdayRows(), "fraction"), (QVariantList{0.0, 1.0, 0.0, 0.0, 1.0 / 3, 0.0, 0.0}));
        QCOMPARE(column(figures.modelRows(), "name"), (QVariantList{"blank-nick", ""}));
        QCOMPARE(column(figures.modelRows(), "count"), (QVariantList{3, 1}));
        QCOMPARE(figures.promptDays().size(), 4);

        range.setDays(QDate(2026, 12, 20), QDate(2026, 12, 21));
        QCOMPARE(figures.totalPrompts(), 0);
        QVERIFY(figures.modelRows().isEmpty());
        QVERIFY(figures.promptDays().isEmpty());
        QCOMPARE(figures.mostActiveDay(), "—");
        QCOMPARE(column(figures.weekdayRows(), "count"), QVariantList(7, 0));
    }

    void costIsPricedByKnownPriceOrTier()
    {
        ChatModelFixture fixture;
        ChatViewModel &chat = fixture.start();
        chat.setAvailableModels({APIModel{.id = "free-model", .tier = "FREE"}, APIModel{.id = "case-model", .tier = "premium"},
                                 APIModel{.id = "gpt-5.5", .tier = "free"}});
        tokensAt(local(2026, 12, 8, 9, 0), "gpt-5.5", 1000);    // its own price, 0.02 per 1K, whatever the tier
        tokensAt(local(2026, 12, 8, 9, 1), "Case-Model", 600);  // no exact match: no tier, 0.005 per 1K
        tokensAt(local(2026, 12, 9, 9, 2), "free-model", 2000); // free tier: nothing
        m_now = local(2026, 12, 9, 10, 0);
        StatisticsDateRange range(*m_tracker);
        CostFigures cost(*m_tracker);
        cost.setChat(&chat);
        cost.setRange(&range);

        QCOMPARE(cost.totalTokens(), 3600);
        QCOMPARE(cost.modelsUsed(), 3);
        QCOMPARE(cost.totalCost(), "$0.023"); // 0.02 + 0.003, formatted from the sum
        QCOMPARE(column(cost.modelRows(), "modelId"), (QVariantList{"free-model", "gpt-5.5", "Case-Model"}));
        QCOMPARE(column(cost.modelRows(), "cost"), (QVariantList{"< $0.0001", "$0.020", "$0.0030"}));
        QCOMPARE(column(cost.modelRows(), "share"), (QVariantList{1.0, 0.5, 0.3}));
        QCOMPARE(cost.tokenDays().size(), 2);

        range.setDays(QDate(2026, 12, 20), QDate(2026, 12, 21));
        QCOMPARE(cost.totalTokens(), 0);
        QCOMPARE(cost.totalCost(), "< $0.0001");
        QCOMPARE(cost.modelsUsed(), 0);
    }

    void chartsPlaceTheirPoints()
    {
        using namespace ChartGeometry;
        const QDate today(2026, 12, 9);

        // 30 idle readings: a flat line along the bottom from the plot's left to 4 before the right edge.
        Layout tpm = layout(Kind::tokensPerMinute, QList<double>(30, 0.0), {}, 400, 110);
        QCOMPARE(tpm.points.size(), 30);
        QCOMPARE(tpm.points.constFirst(), QPointF(24, 90));
        QCOMPARE(tpm.points.constLast(), QPointF(396, 90));
        QCOMPARE(tpm.valueLabels, (QList<QString>{"0", "1", "2", "3", "4"}));
        // Readings above 4 raise the scale to a multiple of 4, labels following.
        tpm = layout(Kind::tokensPerMinute, {0, 5, 10}, {}, 400, 110);
        QCOMPARE(tpm.valueLabels, (QList<QString>{"0", "3", "6", "9", "12"}));
        QCOMPARE(tpm.points[2].y(), 90 - 90 * 10.0 / 12);
        QCOMPARE(layout(Kind::tokensPerMinute, {2, 2}, {}, 400, 110).points[0].y(), 45.0);

        // No prompts: eight days ending today along the bottom, each labelled.
        const QList<QDate> week = laidOutDays({}, today);
        QCOMPARE(week.constFirst(), QDate(2026, 12, 2));
        QCOMPARE(week.size(), 8);
        const Layout prompts = layout(Kind::promptsPerDay, QList<double>(8, 0.0), week, 400, 140);
        QCOMPARE(prompts.dayLabels.size(), 8);
        QCOMPARE(prompts.points.constLast(), QPointF(396, 118));
        // One day: no line, its label at the left.
        const Layout oneDay = layout(Kind::promptsPerDay, {6}, {today}, 400, 140);
        QVERIFY(oneDay.points.isEmpty());
        QVERIFY(!oneDay.drawsBaseline);
        QCOMPARE(oneDay.dayLabels, (QList<std::pair<qreal, QString>>{{24.0, dayLabel(today)}}));
        // More than 4 prompts a day raise the scale to a multiple of 4 as the readings do: 6 is not drawn
        // as high as 8.
        const Layout busy = layout(Kind::promptsPerDay, {6, 8}, {today.addDays(-5), today}, 400, 140);
        QCOMPARE(busy.valueLabels, (QList<QString>{"0", "2", "4", "6", "8"}));
        QCOMPARE(busy.points[0].y(), 118 - 118 * 6.0 / 8);
        QCOMPARE(busy.points[1].y(), 0.0);

        // Tokens: one day gives a dimmed baseline and no labels; more days scale to the largest.
        const Layout tokensOneDay = layout(Kind::tokensPerDay, {500}, {today}, 400, 130);
        QVERIFY(tokensOneDay.drawsBaseline && tokensOneDay.dimsBaseline);
        QVERIFY(tokensOneDay.dayLabels.isEmpty());
        QVERIFY(tokensOneDay.valueLabels.isEmpty());
        const Layout tokens = layout(Kind::tokensPerDay, {250, 1000}, {today.addDays(-9), today}, 400, 130);
        QCOMPARE(tokens.points, (QList<QPointF>{{24, 81}, {396, 0}}));
        QCOMPARE(tokens.dayLabels.size(), 2);
    }

    // Pieces of one model within a minute share a stored record; every figure of the page and the overlay is
    // what the pieces one by one give: across minutes, local midnight and the change to summer time, with
    // models taking turns, with records written between pieces, after a restart, and from a store that an
    // older version wrote with one record per piece.
    void sharedRecordsShowTheFiguresOfTheirPieces()
    {
        QList<QList<Piece>> sends{
            send(local(2026, 3, 29, 1, 59), "qwen3:8b", 240, 500, {4, 2}), // 01:59 to 03:01, summer time
            send(local(2026, 12, 8, 23, 59).addSecs(10), "gpt-5.5", 504, 150, {4}), // over midnight, 76 s
            send(local(2026, 12, 9, 0, 1).addSecs(30), "claude-sonnet-4.5", 90, 700, {1, 4, 5, 9, 4, 4, 3}),
            send(local(2026, 12, 9, 0, 3), "gpt-5.5", 5, 2000, {4}),
            send(local(2026, 12, 9, 0, 3).addSecs(15), "llama3.2", 5, 2000, {4, 8}),
            send(local(2026, 12, 9, 0, 3).addSecs(30), "gpt-5.5", 5, 2000, {4}),
        };
        QList<Piece> pieces;
        ChatModelFixture fixture;
        ChatViewModel &chat = fixture.start();
        StatisticsLiveFeed overlay(*m_tracker);
        overlay.setChat(&chat);
        overlay.setRunning(true);
        for (const QList<Piece> &piecesOfSend : sends) {
            m_tracker->setCurrentGeneratingModel(piecesOfSend.constFirst().model);
            for (const Piece &piece : piecesOfSend) {
                m_now = piece.at;
                m_tracker->recordGeneratedCharacters(piece.characters);
                pieces.append(piece);
                if (pieces.size() % 97 == 0)
                    m_tracker->saveNow(); // a write between pieces of a minute
            }
            // The overlay's rates: the tokens of the last minute and of the last five seconds.
            qint64 lastMinute = 0;
            qint64 lastFiveSeconds = 0;
            for (const Piece &piece : pieces) {
                lastMinute += piece.at >= m_now.addSecs(-60) ? tokensOf(piece) : 0;
                lastFiveSeconds += piece.at >= m_now.addSecs(-5) ? tokensOf(piece) : 0;
            }
            QCOMPARE(overlay.liveTPM(), lastMinute);
            QCOMPARE(overlay.wholeTokensPerSecond(), lastFiveSeconds / 5);
            m_tracker->setCurrentGeneratingModel(QString());
        }
        qint64 allTokens = 0;
        for (const Piece &piece : pieces)
            allTokens += tokensOf(piece);
        QCOMPARE(m_tracker->sessionGeneratedTokens(), allTokens);
        QVERIFY2(m_tracker->tokenUsageEvents().size() < 40, "pieces of a minute share records");

        m_now = local(2026, 12, 9, 10, 0);
        const QList<std::pair<QDate, QDate>> ranges{
            {QDate(2026, 12, 8), QDate(2026, 12, 8)}, {QDate(2026, 12, 9), QDate(2026, 12, 9)},
            {QDate(2026, 12, 2), QDate(2026, 12, 9)}, {QDate(2026, 3, 28), QDate(2026, 3, 28)},
            {QDate(2026, 3, 29), QDate(2026, 3, 29)}, {QDate(2026, 3, 30), QDate(2026, 3, 30)},
            {QDate(2026, 3, 1), QDate(2026, 12, 31)},
        };
        const auto compareCards = [&](StatisticsTracker &tracker) {
            StatisticsDateRange range(tracker);
            CostFigures cost(tracker);
            cost.setRange(&range);
            for (const auto &[from, to] : ranges) {
                range.setDays(from, to);
                QCOMPARE(shownCards(cost), expectedCards(pieces, range.lower(), range.upper()));
            }
        };
        compareCards(*m_tracker);

        m_tracker->saveNow();
        m_tracker.reset();
        m_defaults.reset(); // written out first: opening a domain clears its folder of half-written files
        m_defaults = m_environment->openDefaults();
        m_tracker = std::make_unique<StatisticsTracker>(*m_defaults, m_environment->dataHome(), [this] { return m_now; });
        m_tracker->waitUntilLoaded();
        compareCards(*m_tracker);

        // The same pieces as an older version stored them, one record each.
        TestEnvironment older;
        auto olderDefaults = older.openDefaults();
        QList<TokenUsageEvent> onePerPiece;
        for (const Piece &piece : pieces)
            onePerPiece.append({QUuid::createUuid(), piece.at.toUTC(), piece.model, tokensOf(piece)});
        olderDefaults->setData(StatisticsTracker::tokenEventKey,
                               JsonFields::encodeList(onePerPiece, DateForm::SecondsSince2001, QJsonDocument::Compact));
        StatisticsTracker olderTracker(*olderDefaults, older.dataHome(), [this] { return m_now; });
        olderTracker.waitUntilLoaded();
        QVERIFY(olderTracker.keptAsidePaths().isEmpty());
        compareCards(olderTracker);
    }

    // The page's feed moves the history on and follows the chat; the overlay's only snapshots and redraws,
    // so both show rates falling to zero once nothing streams.
    void feedsTickEverySecondWhileShown()
    {
        ChatModelFixture fixture;
        ChatViewModel &chat = fixture.start();
        chat.setInputText("draft");
        StatisticsLiveFeed page(*m_tracker);
        page.setChat(&chat);
        page.setDrivesHistory(true);
        page.setRunning(true);
        QCOMPARE(m_tracker->draftLength(), 5); // a snapshot as soon as it is shown
        chat.setInputText("draft!");
        QCOMPARE(m_tracker->draftLength(), 6); // and at each change of the draft

        StatisticsLiveFeed overlay(*m_tracker);
        overlay.setChat(&chat);
        overlay.setRunning(true);
        QSignalSpy redraws(&overlay, &StatisticsLiveFeed::figuresChanged);
        m_tracker->recordGeneratedCharacters(40);
        QCOMPARE(overlay.liveTPM(), 10);
        const QList<double> history = m_tracker->tpmHistory();
        m_now = m_now.addSecs(61);
        redraws.clear();
        overlay.tick();
        QCOMPARE(redraws.count(), 1);
        QCOMPARE(overlay.liveTPM(), 0);
        QCOMPARE(m_tracker->tpmHistory(), history);
        page.tick();
        QCOMPARE(m_tracker->tpmHistory().constLast(), 0.0);
        QCOMPARE(m_tracker->tpmHistory().size(), 30);

        m_now = m_now.addSecs(3600 + 120);
        QCOMPARE(page.uptime(), "01:03:01");
    }
};

OVRI_TEST(StatisticsFiguresTest);
#include "tst_statisticsfigures.moc"
