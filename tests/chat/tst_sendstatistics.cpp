/*
 * Sends one message through SendFixture and compares the shared StatisticsTracker before and
 * after. The tracker may already hold events, so the checks use differences from a baseline and
 * not absolute counts.
 */
#include "SendFixture.h"

#include "stats/StatisticsTracker.h"
#include "support/TestMain.h"

// A real send against the scripted service leaves its prompt and its streamed tokens in the statistics.
class SendStatisticsTest : public QObject {
    Q_OBJECT

private slots:
    void aSendRecordsItsPromptAndItsTokens()
    {
        SendFixture fixture;
        StatisticsTracker &tracker = StatisticsTracker::shared();
        // Loading must finish before the baselines are read, or events arriving late would be
        // counted as this send's.
        tracker.waitUntilLoaded();
        const qsizetype promptsBefore = tracker.promptEvents().size();
        const qsizetype tokenEventsBefore = tracker.tokenUsageEvents().size();
        const qint64 sessionTokensBefore = tracker.sessionGeneratedTokens();

        fixture.scriptReply({"Hello ", "there, friend"}); // 6 and 13 characters: 2 and 4 tokens
        fixture.send("hi");

        QCOMPARE(tracker.promptEvents().size(), promptsBefore + 1);
        QCOMPARE(tracker.promptEvents().constLast().modelId, "gpt-5.5");
        const QList<TokenUsageEvent> added = tracker.tokenUsageEvents().mid(tokenEventsBefore);
        qint64 tokens = 0;
        for (const TokenUsageEvent &event : added) {
            QCOMPARE(event.modelId, "gpt-5.5");
            tokens += event.tokens;
        }
        // 2 + 4 = 6 shows that each piece is counted separately; the tokens may be spread over
        // several events, hence the sum.
        QCOMPARE(tokens, 6);
        QCOMPARE(tracker.sessionGeneratedTokens() - sessionTokensBefore, tokens);
        QVERIFY(tracker.currentGeneratingModel().isEmpty());
    }
};

OVRI_TEST(SendStatisticsTest);
#include "tst_sendstatistics.moc"
