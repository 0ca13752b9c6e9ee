#include "app/ConversationListModel.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QTest>

// Replacing the rows of a keyed list model by any other list: the model ends up holding exactly that list,
// and every step it reports is one a view can follow (checked by Qt's model tester).
class KeyedListModelTest : public QObject {
    Q_OBJECT
private slots:
    void anyReplacementEndsInTheTargetList()
    {
        QRandomGenerator random(20261214);
        QList<QUuid> ids;
        for (int i = 0; i < 120; ++i)
            ids << QUuid::createUuid();
        // Small lists of few ids (repeated ids, single moves and edits) and long ones (past the step budget,
        // where the model resets instead).
        const auto randomRows = [&](bool small) {
            const qsizetype idCount = small ? 12 : ids.size();
            QList<ConversationRow> rows;
            const int count = random.bounded(0, small ? 40 : 400);
            for (int i = 0; i < count; ++i)
                rows << ConversationRow{.id = ids.at(random.bounded(idCount)), .title = QString::number(random.bounded(3))};
            return rows;
        };

        ConversationListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int round = 0; round < 1000; ++round) {
            const QList<ConversationRow> target = randomRows(round % 4 != 0);
            model.setRows(target);
            QCOMPARE(model.rows(), target);
            QCOMPARE(model.rowCount(), target.size());
            for (int row = 0; row < target.size(); ++row)
                QCOMPARE(model.data(model.index(row), ConversationListModel::TitleRole).toString(), target.at(row).title);
        }
    }
};
OVRI_TEST(KeyedListModelTest);

#include "tst_keyedlistmodel.moc"
