/*
 * Checks the projects pages at three levels: the grid's arithmetic from a width alone, the cards
 * model over a chat store without a view, and a project's page loaded as QML. The last two change
 * the store after the model or page is attached and expect the new values without attaching again.
 */
#include "QmlViewHarness.h"
#include "app/ChatStoreFixture.h"
#include "app/ProjectListModel.h"
#include "support/TestMain.h"
#include "views/window/RootViewModel.h"
#include "views/window/projects/ProjectCardsModel.h"
#include "views/window/projects/ProjectGridLayout.h"

#include <QAbstractItemModelTester>
#include <QTest>

// The projects grid: its columns for a width, the cards' order and their chat counts; a project's page as
// the window shows it.
class ProjectPagesTest : public QObject {
    Q_OBJECT
    QmlViewHarness view;

    QString shownText(const QString &name) { return view.item(name)->property("text").toString(); }

private slots:
    // The widths follow from columns of 180 to 220 with gaps of 12. Two columns need 2 * 180 + 12
    // = 372 and three need 3 * 180 + 24 = 564. At 460 two columns would get 224 each and are held
    // to 220. At 1000 a sixth column would need 1140, so five share 1000 - 48 = 952, which is
    // 190.4 each.
    void columnsAdaptToTheWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("columnWidth");
        QTest::newRow("narrower than one column") << 120.0 << 1 << 120.0;
        QTest::newRow("one column at most 220") << 300.0 << 1 << 220.0;
        QTest::newRow("two just fit") << 372.0 << 2 << 180.0;
        QTest::newRow("two, widened") << 460.0 << 2 << 220.0;
        QTest::newRow("three just fit") << 564.0 << 3 << 180.0;
        QTest::newRow("wide window") << 1000.0 << 5 << 190.4;
    }

    void columnsAdaptToTheWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, columnWidth);
        ProjectGridLayout grid;
        grid.setAvailableWidth(width);
        QCOMPARE(grid.columns(), columns);
        QCOMPARE(grid.columnWidth(), columnWidth);
        // With several columns the grid must fit the width. A single column is excused from this
        // check.
        QVERIFY(grid.contentWidth() <= width || columns == 1);
    }

    void cardsAreNewestFirstWithTheirChatCounts()
    {
        ChatStoreFixture store;
        ChatViewModel &vm = store.vm();
        // One instant for both twins, so that their dates tie exactly; two separate calls could
        // differ and would decide the order themselves.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Project older{QUuid::createUuid(), "Older", now.addDays(-2)};
        const Project twinA{QUuid::createUuid(), "Twin A", now};
        const Project twinB{QUuid::createUuid(), "Twin B", now};
        vm.setProjects({older, twinA, twinB});
        Conversation one = storedChat("one", "2026-01-01T00:00:00Z", older.id);
        Conversation two = storedChat("two", "2026-01-02T00:00:00Z", twinA.id);
        Conversation three = storedChat("three", "2026-01-03T00:00:00Z", twinA.id);
        // The unfiled chat belongs to no project and must not raise any card's count.
        vm.setConversations({one, two, three, storedChat("unfiled", "2026-01-04T00:00:00Z")});

        ProjectCardsModel cards;
        // Watches the model through the changes below and reports a broken model contract, such as
        // a row change without its signals, as a test failure.
        QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        cards.setViewModel(&vm);
        // Reads one role from top to bottom, so a single comparison covers both the values and the
        // order of the cards.
        const auto column = [&](int role) {
            QStringList values;
            for (int row = 0; row < cards.rowCount(); ++row)
                values << cards.index(row, 0).data(role).toString();
            return values;
        };
        // Projects made at the same instant keep their stored order.
        QCOMPARE(column(ProjectListModel::NameRole), (QStringList{"Twin A", "Twin B", "Older"}));
        QCOMPARE(column(ProjectCardsModel::ChatCountTextRole), (QStringList{"2 chats", "0 chats", "1 chat"}));

        // Moving one chat from Twin A to Twin B turns the counts 2, 0, 1 into 1, 1, 1. The cards
        // keep their places, as no project changed.
        three.projectId = twinB.id;
        vm.setConversations({one, two, three});
        QCOMPARE(column(ProjectCardsModel::ChatCountTextRole), (QStringList{"1 chat", "1 chat", "1 chat"}));
    }

    // Renamed from its own page, the project shows its new name at once; with no chats the notice sits
    // 30 below the new-chat row (its 8 below, the list's 2 and the notice's own 20).
    void aProjectPageFollowsItsProject()
    {
        ChatStoreFixture store;
        RootViewModel root(store.vm());
        const Project garden = store.vm().createProject("Garden");
        root.setDestination(SidebarDestination::project(garden.id));
        QVERIFY(view.show("DetailArea { required property var model; rootModel: model }",
                          {{"model", QVariant::fromValue(&root)}}, {720, 500}));
        QTRY_VERIFY(view.item("projectDetailName"));
        QCOMPARE(shownText("projectDetailName"), "Garden");

        store.vm().renameProject(garden.id, "Orchard");
        // Compared without waiting: the new name has to be there when the rename returns, in the
        // heading and in the new-chat row alike.
        QCOMPARE(shownText("projectDetailName"), "Orchard");
        QCOMPARE(shownText("newChatInProjectRow"), "New chat in Orchard");

        QQuickItem *row = view.item("newChatInProjectRow");
        QQuickItem *notice = view.item("noChatsInProjectText");
        QVERIFY(notice->isVisible());
        const qreal rowBottom = row->mapToScene({0, row->height()}).y();
        // The notice's own top padding is added to reach its text, so the 30 is measured to the
        // words and not to the item's edge.
        const qreal textTop = notice->mapToScene({0, notice->property("topPadding").toReal()}).y();
        QCOMPARE(textTop - rowBottom, 30.0);
    }
};

OVRI_TEST(ProjectPagesTest);
#include "tst_projectpages.moc"
