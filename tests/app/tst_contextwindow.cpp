/*
 * Checks that ContextWindowEstimator finds a model's context limit from its id or a live value,
 * words the share of it in use, and estimates tokens.
 */
#include "app/ContextWindowEstimator.h"
#include "support/TestMain.h"

#include <QTest>

class ContextWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with limits() by the _data suffix and runs that once per row.
    void limits_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("live");
        QTest::addColumn<int>("limit"); // 0: none
        QTest::newRow("gpt-4o-mini") << "gpt-4o-mini" << 0 << 128000;
        QTest::newRow("claude") << "claude-3-5-sonnet" << 0 << 200000;
        // The id holds both names: matching gemma first would give 8192, as for codegemma.
        QTest::newRow("claude before gemma") << "gemma-claude-mix" << 0 << 200000;
        QTest::newRow("codegemma") << "codegemma" << 0 << 8192;
        QTest::newRow("llama3.1 tag") << "llama3.1:8b" << 0 << 128000;
        // Matches only because "o1" may stand anywhere in the id, here at its end.
        QTest::newRow("o1 anywhere") << "xpro1" << 0 << 128000;
        QTest::newRow("upper case") << "GPT-5" << 0 << 128000;
        QTest::newRow("mixtral unknown") << "mixtral" << 0 << 0;
        QTest::newRow("live wins") << "qwen3:8b" << 32768 << 32768;
        QTest::newRow("live zero falls back") << "qwen3:8b" << 0 << 128000;
        QTest::newRow("gemini") << "gemini-3.1-pro" << 0 << 1000000;
    }
    void limits()
    {
        QFETCH(QString, id);
        QFETCH(int, live);
        QFETCH(int, limit);
        // A live 0 in the table is passed as nullopt, so that row exercises the lookup by id.
        const auto result = ContextWindowEstimator::contextLimit(id, live ? std::optional(live) : std::nullopt);
        QCOMPARE(result.value_or(0), limit);
    }

    void labels()
    {
        QVERIFY(!ContextWindowEstimator::usageLabel(0, 200));
        QVERIFY(!ContextWindowEstimator::usageLabel(1, 1000)); // rounds to 0%
        // A zero limit gives no label, as there is nothing to divide by.
        QVERIFY(!ContextWindowEstimator::usageLabel(5, 0));
        QCOMPARE(ContextWindowEstimator::usageLabel(1, 200), QStringLiteral("1% of context")); // 0.5 rounds up
        QCOMPARE(ContextWindowEstimator::usageLabel(84, 200), QStringLiteral("42% of context"));
        // 900 of 200 would be 450%, so the label is capped.
        QCOMPARE(ContextWindowEstimator::usageLabel(900, 200), QStringLiteral("100% of context"));
    }

    void tokenEstimate()
    {
        // 10 / 4 is 2.5, which must not be cut to 2.
        QCOMPARE(ContextWindowEstimator::estimatedTokens(10), 3);
        QCOMPARE(ContextWindowEstimator::estimatedTokens(8), 2);
        QCOMPARE(ContextWindowEstimator::estimatedTokens(0), 0);
    }
};
OVRI_TEST(ContextWindowTest);

#include "tst_contextwindow.moc"
