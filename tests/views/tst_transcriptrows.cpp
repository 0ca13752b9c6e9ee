#include "app/MessageListModel.h"
#include "support/TestMain.h"
#include "views/chat/screen/TranscriptRowModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {
ChatMessage message(bool isUser, bool isToolResult = false)
{
    ChatMessage m;
    m.id = QUuid::createUuid();
    m.isUser = isUser;
    m.isToolResult = isToolResult ? std::optional(true) : std::nullopt;
    return m;
}

QList<int> column(const TranscriptRowModel &rows, int role)
{
    QList<int> values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.index(row, 0).data(role).toInt();
    return values;
}
} // namespace

// What each transcript row takes from its neighbours: spacing above it, the model header, the footer and
// Regenerate, which only the last row offers.
class TranscriptRowsTest : public QObject {
    Q_OBJECT
private slots:
    void spacingHeadersAndFootersFollowTheNeighbours()
    {
        MessageListModel messages;
        TranscriptRowModel rows;
        rows.setSourceModel(&messages);
        // User, reply, tool results, reply, user, reply.
        messages.setRows({message(true), message(false), message(false, true), message(false), message(true),
                          message(false)});
        QCOMPARE(column(rows, TranscriptRowModel::TopSpacingRole), (QList<int>{0, 24, 6, 6, 24, 24}));
        QCOMPARE(column(rows, TranscriptRowModel::ShowHeaderRole), (QList<int>{1, 1, 0, 0, 0, 1}));
        QCOMPARE(column(rows, TranscriptRowModel::ShowFooterRole), (QList<int>{0, 0, 0, 1, 0, 1}));
        QCOMPARE(column(rows, TranscriptRowModel::OffersRegenerateRole), (QList<int>{0, 0, 0, 0, 0, 1}));
        QCOMPARE(rows.index(0, 0).data(MessageListModel::IsUserRole), true); // the message roles pass through

        messages.setRows({message(false)}); // a chat of one reply
        QCOMPARE(column(rows, TranscriptRowModel::TopSpacingRole), QList<int>{0});
        QCOMPARE(column(rows, TranscriptRowModel::ShowHeaderRole), QList<int>{1});
        QCOMPARE(column(rows, TranscriptRowModel::ShowFooterRole), QList<int>{1});
    }

    // A new message changes the row before it (its footer) and no other.
    void aNewRowReportsTheNeighbourItChanges()
    {
        MessageListModel messages;
        TranscriptRowModel rows;
        rows.setSourceModel(&messages);
        QList<ChatMessage> list{message(true), message(false), message(false)};
        messages.setRows(list);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        list.append(message(true));
        messages.setRows(list);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(rows.index(2, 0).data(TranscriptRowModel::ShowFooterRole), true);
        QCOMPARE(rows.index(3, 0).data(TranscriptRowModel::TopSpacingRole), 24);
        QCOMPARE(column(rows, TranscriptRowModel::OffersRegenerateRole), (QList<int>{0, 0, 0, 1}));

        // Removing the reply between two messages reports both of them.
        changed.clear();
        list.removeAt(1);
        messages.setRows(list);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(column(rows, TranscriptRowModel::TopSpacingRole), (QList<int>{0, 24, 24}));
        QCOMPARE(column(rows, TranscriptRowModel::ShowHeaderRole), (QList<int>{1, 1, 0}));
    }
};
OVRI_TEST(TranscriptRowsTest);

#include "tst_transcriptrows.moc"
