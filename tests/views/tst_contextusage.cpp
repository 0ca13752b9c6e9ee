/*
 * Checks how ContextUsage turns a used token count and a limit into a badge label, a tint and a
 * tool tip. Each row of badge_data is run by badge on a new ContextUsage, so no count carries over
 * between rows.
 */
#include "support/TestMain.h"
#include "views/chat/topbar/ContextUsage.h"

#include <QTest>

class ContextUsageTest : public QObject {
    Q_OBJECT
private slots:
    void badge_data()
    {
        QTest::addColumn<int>("used");
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<QString>("label"); // empty: no badge
        QTest::addColumn<ContextUsage::Tint>("tint");

        QTest::newRow("exactly 0.75 is orange") << 600 << QVariant(800) << "75% of context" << ContextUsage::Tint::Warning;
        // 373 / 500 = 0.746: the label rounds it to 75%, but the tint goes by the unrounded ratio,
        // which is still below 0.75.
        QTest::newRow("0.746 rounds up but stays quiet") << 373 << QVariant(500) << "75% of context"
                                                         << ContextUsage::Tint::Quiet;
        QTest::newRow("0.90 is critical") << 450 << QVariant(500) << "90% of context" << ContextUsage::Tint::Critical;
        // 600 / 500 is 120%, and the label stops at 100%.
        QTest::newRow("over the limit") << 600 << QVariant(500) << "100% of context" << ContextUsage::Tint::Critical;
        // 2 / 500 = 0.4%, which rounds to 0 and so gives no label.
        QTest::newRow("rounds to 0 %") << 2 << QVariant(500) << "" << ContextUsage::Tint::Quiet;
        // An invalid QVariant stands for a limit that isn't known.
        QTest::newRow("unknown limit") << 600 << QVariant() << "" << ContextUsage::Tint::Quiet;
        QTest::newRow("empty chat") << 0 << QVariant(500) << "" << ContextUsage::Tint::Quiet;
    }
    void badge()
    {
        QFETCH(int, used);
        QFETCH(QVariant, limit);
        QFETCH(QString, label);
        QFETCH(ContextUsage::Tint, tint);
        ContextUsage usage;
        usage.setUsedTokens(used);
        usage.setLimitTokens(limit);
        QCOMPARE(usage.label(), label);
        QCOMPARE(usage.tint(), tint);
    }

    void toolTipShowsTheRealFigures()
    {
        ContextUsage usage;
        // Past the limit the tool tip keeps both figures as set, where the label would be capped.
        usage.setUsedTokens(600);
        usage.setLimitTokens(500);
        QCOMPARE(usage.toolTip(), "Roughly 600 of 500 tokens — estimated from character count, not an exact count");
        usage.setUsedTokens(1234567);
        usage.setLimitTokens(2000000);
        QVERIFY(usage.toolTip().startsWith("Roughly 1234567 of 2000000 tokens")); // no grouping separators
    }
};
OVRI_TEST(ContextUsageTest);

#include "tst_contextusage.moc"
