#include "QmlViewHarness.h"
#include "QuickItems.h"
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

    // The value label of the top grid line and the label of the last day are drawn whole inside the chart:
    // nothing but the chart's own fill touches its top edge left of the grid or its right edge beside the
    // day labels.
    void chartLabelsStayInsideTheChart()
    {
        const QColor fill(Qt::white);
        QVERIFY(view.show(R"(StatisticsChart {
            kind: StatisticsChart.Kind.PromptsPerDay
            days: [{day: "2026-12-01", value: 3}, {day: "2026-12-09", value: 12}]
            lineColor: "green"; backgroundColor: "white"; gridColor: "white"; labelColor: "black"
        })", {}, {400, 140}));
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const QImage drawn = view.window()->grabWindow();
        for (int x = 0; x < 22; ++x)
            QCOMPARE(drawn.pixelColor(x, 0), fill);
        for (int y = 140 - 16; y < 140 - 8; ++y)
            QCOMPARE(drawn.pixelColor(399, y), fill);
    }

    // More than 4 prompts a day raise the scale to a multiple of 4: of a day of 6 prompts and a day of 8,
    // the line starts a quarter of the plot below its top and ends at the top, where a scale of 4 would
    // draw both days at the top.
    void thePromptsChartScalesPastFour()
    {
        QVERIFY(view.show(R"(StatisticsChart {
            kind: StatisticsChart.Kind.PromptsPerDay
            days: [{day: "2026-12-01", value: 6}, {day: "2026-12-02", value: 8}]
            lineColor: "black"; backgroundColor: "white"; gridColor: "white"; labelColor: "white"
        })", {}, {400, 140}));
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const QImage drawn = view.window()->grabWindow();
        // Where the line crosses the column at x: the middle of its pixels there, weighted by how dark.
        const auto lineAt = [&drawn](int x) {
            qreal weight = 0;
            qreal sum = 0;
            for (int y = 0; y < 118; ++y) {
                const qreal dark = 1 - drawn.pixelColor(x, y).lightnessF();
                weight += dark;
                sum += dark * (y + 0.5);
            }
            return weight > 0 ? sum / weight : -1.0;
        };
        // The plot runs from (24, 118) to (396, 0): 6 of 8 puts the first day at y 29.5.
        const auto expected = [](int x) { return 29.5 - 29.5 * (x - 24) / 372.0; };
        for (const int x : {30, 200, 370})
            QVERIFY2(qAbs(lineAt(x) - expected(x)) <= 1.5,
                     qPrintable(QStringLiteral("at %1: %2, not %3").arg(x).arg(lineAt(x)).arg(expected(x))));
    }

    // The bars of the cost list start at one x whatever the length of their model's name.
    void costBarsLineUp()
    {
        QVERIFY(view.show(R"(Column {
            Repeater {
                model: [["gpt-5", 1], ["gemini-2.5-pro-exp", 0.5], ["a-rather-long-model-name-26", 0.2]]
                CostModelRow {
                    required property var modelData
                    width: 600
                    entry: ({ brand: "openAI", name: modelData[0], share: modelData[1], tokens: "1", cost: "$1" })
                }
            }
        })", {}, {600, 120}, QmlViewHarness::Fit::None));
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const QList<QQuickItem *> bars = itemsNamed(view.window()->contentItem(), "costBar");
        QCOMPARE(bars.size(), 3);
        for (QQuickItem *bar : bars)
            QCOMPARE(sceneRect(bar).left(), sceneRect(bars.first()).left());
    }

    // At the settings page's width every label of the engine panel is drawn whole, on more lines where it
    // is long, and ends before its value; the value stays inside the panel.
    void engineLabelsAreShownWhole()
    {
        QVERIFY(view.show("StatisticsView {}", {}, {750, 2000}));
        QTRY_VERIFY(view.item("enginePanel"));
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        QQuickItem *panel = view.item("enginePanel");
        const QRectF inside = sceneRect(panel);
        int labels = 0;
        for (QQuickItem *line : panel->findChildren<QQuickItem *>()) {
            // A line of the panel: its label ("Name:") and its value beside it.
            const QList<QQuickItem *> parts = line->childItems();
            if (parts.size() != 2 || !parts.first()->property("text").toString().endsWith(':'))
                continue;
            ++labels;
            QQuickItem *label = parts.first();
            QQuickItem *value = parts.last();
            const QString name = label->property("text").toString();
            QVERIFY2(!label->property("truncated").toBool(), qPrintable(name));
            QVERIFY2(sceneRect(label).right() <= sceneRect(value).left(), qPrintable(name));
            QVERIFY2(sceneRect(value).right() <= inside.right(), qPrintable(name));
        }
        QCOMPARE(labels, 6);
    }

    // Over an open dialog the live card is drawn in front of the dialog's card, and a click on it still
    // reaches the dialog's button beneath.
    void overlayStaysInFrontOfDialogsAndLetsTheirClicksThrough()
    {
        AppearanceSettings &appearance = AppearanceSettings::shared();
        const auto previous = appearance.notificationPosition();
        auto restore = qScopeGuard([&] { appearance.setNotificationPosition(previous); });
        appearance.setNotificationPosition(AppearanceSettings::NotificationPosition::BottomRight);

        QQuickItem *root = view.show(R"(Item {
            id: host
            property int confirmations: 0
            DeleteChatDialog { visible: true; chatTitle: "Trip plans"; onConfirmed: host.confirmations++ }
            StatisticsHUDLayer { anchors.fill: parent; z: 0.5 }
        })", {}, {440, 260});
        QVERIFY(root);
        QTRY_VERIFY(view.item("statisticsHUD") && view.item("statisticsHUD")->width() > 0);
        QTRY_VERIFY(view.item("confirmButton"));
        QTRY_COMPARE(popupCardOf(view.item("confirmButton"))->scale(), 1.0); // the dialog has come in
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        QQuickItem *card = view.item("statisticsHUD");
        // Where the live card lies over the dialog's button, which the dialog's card draws opaque: the live
        // card shows there only when it is in front.
        const QRectF button = sceneRect(view.item("confirmButton")).intersected(sceneRect(card));
        QVERIFY(!button.isEmpty());

        const QImage shown = view.window()->grabWindow();
        card->setVisible(false);
        const QImage hidden = view.window()->grabWindow();
        card->setVisible(true);
        QVERIFY(shown.copy(button.toAlignedRect()) != hidden.copy(button.toAlignedRect()));

        QTest::mouseClick(view.window(), Qt::LeftButton, {}, button.center().toPoint());
        QTRY_COMPARE(root->property("confirmations").toInt(), 1);
    }
};

OVRI_TEST(StatisticsViewsTest);
#include "tst_statisticsviews.moc"
