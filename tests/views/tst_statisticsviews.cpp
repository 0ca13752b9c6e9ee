#include "QmlViewHarness.h"
#include "app/AppearanceSettings.h"
#include "stats/StatisticsOverlaySwitch.h"
#include "stats/StatisticsTracker.h"
#include "support/TestMain.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

// The statistics page and the live overlay as a user sees them, on the shared tracker.
class StatisticsViewsTest : public QObject {
    Q_OBJECT
    QmlViewHarness view;

    QString textOf(const QString &name) const
    {
        QQuickItem *found = view.item(name);
        return found ? found->property("text").toString() : QString();
    }
    bool shown(const QString &name) const
    {
        QQuickItem *found = view.item(name);
        return found && found->isVisible() && found->opacity() > 0;
    }

private slots:
    void cleanup() { StatisticsOverlaySwitch::shared().setEnabled(false); }

    void tabsSwitchAndKeepTheRange()
    {
        QVERIFY(view.show("StatisticsView {}", {}, {1000, 2000}));
        QTRY_VERIFY(view.item("liveChartCard"));
        QVERIFY(view.item("promptsChart"));
        const QString weekAgo = textOf("dateFieldFrom");
        view.click("range30Days");
        QTRY_VERIFY(textOf("dateFieldFrom") != weekAgo);
        const QString monthAgo = textOf("dateFieldFrom");

        view.click("tabCost");
        QTRY_VERIFY(view.item("costOverviewCard"));
        QVERIFY(!view.item("liveChartCard"));
        QVERIFY(view.item("tokensChart"));
        QCOMPARE(textOf("dateFieldFrom"), monthAgo);
        view.click("tabUsage");
        QTRY_VERIFY(view.item("liveChartCard"));
        QCOMPARE(textOf("dateFieldFrom"), monthAgo);
    }

    // The live line follows a stream as its pieces are recorded.
    void livePanelsFollowAStream()
    {
        QVERIFY(view.show("StatisticsView {}", {}, {1000, 2000}));
        QTRY_VERIFY(view.item("liveLine"));
        const QString before = textOf("liveLine");
        StatisticsTracker &tracker = StatisticsTracker::shared();
        tracker.setCurrentGeneratingModel("scripted-model");
        auto idle = qScopeGuard([&tracker] { tracker.setCurrentGeneratingModel(QString()); });
        for (int piece = 0; piece < 5; ++piece)
            tracker.recordGeneratedCharacters(400);
        QTRY_VERIFY(textOf("liveLine") != before);
        QVERIFY(textOf("liveLine").contains(" · tok/s: "));
    }

    void overlaySwitchShowsTheCornerPicker()
    {
        QVERIFY(view.show("StatisticsView {}", {}, {1000, 2000}));
        QTRY_VERIFY(view.item("nerdToggle"));
        QVERIFY(!shown("overlayCornerPicker"));
        view.click("nerdToggle");
        QTRY_VERIFY(StatisticsOverlaySwitch::shared().isEnabled());
        QTRY_VERIFY(shown("overlayCornerPicker"));
        QCOMPARE(textOf("overlayCornerPicker"), AppearanceSettings::storedText(AppearanceSettings::shared().notificationPosition()));
    }

    // In every corner, 12 in from both edges, and a click on the card reaches what lies beneath.
    void overlaySitsInTheChosenCornerAndLetsClicksThrough_data()
    {
        QTest::addColumn<AppearanceSettings::NotificationPosition>("corner");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("top");
        using Corner = AppearanceSettings::NotificationPosition;
        QTest::newRow("top right") << Corner::TopRight << false << true;
        QTest::newRow("top left") << Corner::TopLeft << true << true;
        QTest::newRow("bottom right") << Corner::BottomRight << false << false;
        QTest::newRow("bottom left") << Corner::BottomLeft << true << false;
    }
    void overlaySitsInTheChosenCornerAndLetsClicksThrough()
    {
        QFETCH(AppearanceSettings::NotificationPosition, corner);
        QFETCH(bool, left);
        QFETCH(bool, top);
        AppearanceSettings &appearance = AppearanceSettings::shared();
        const auto previous = appearance.notificationPosition();
        auto restore = qScopeGuard([&] { appearance.setNotificationPosition(previous); });
        appearance.setNotificationPosition(corner);

        QQuickItem *root = view.show(R"(Item {
            property int clicks: 0
            MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
            StatisticsHUDLayer { anchors.fill: parent }
        })", {}, {800, 600});
        QVERIFY(root);
        QTRY_VERIFY(view.item("statisticsHUD") && view.item("statisticsHUD")->width() > 0);
        QQuickItem *card = view.item("statisticsHUD");
        QCOMPARE(card->x(), left ? 12 : 800 - card->width() - 12);
        QCOMPARE(card->y(), top ? 12 : 600 - card->height() - 12);
        QCOMPARE(textOf("hudEngine"), StatisticsTracker::shared().selectedEngine());
        view.click("statisticsHUD");
        QTRY_COMPARE(root->property("clicks").toInt(), 1);
    }
};

OVRI_TEST(StatisticsViewsTest);
#include "tst_statisticsviews.moc"
