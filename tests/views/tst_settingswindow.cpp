#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/AppearanceSettings.h"
#include "app/ChatViewModel.h"
#include "chat/MemoryStore.h"
#include "core/APIKeyStore.h"
#include "providers/CustomProviderStore.h"
#include "support/TestMain.h"
#include "views/settings/SettingsPageSwitch.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QFont>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// The settings overlay driven as a user would: opening at a page, switching pages, closing.
class SettingsWindowTest : public QObject {
    Q_OBJECT
    QmlViewHarness view;
    QQuickItem *m_overlay = nullptr;

    QQuickItem *item(const QString &name) const { return view.item(name); }

    // The first text below `root` that shows `text`.
    static QQuickItem *textIn(QQuickItem *root, const QString &text)
    {
        for (QQuickItem *child : root->childItems()) {
            if (child->inherits("QQuickText") && child->property("text").toString() == text)
                return child;
            if (QQuickItem *found = textIn(child, text))
                return found;
        }
        return nullptr;
    }

    bool visibleItem(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }

    QString pageTitle() const
    {
        QQuickItem *title = QmlViewHarness::find(item("settingsPage"), "settingsPageTitle");
        return title ? title->property("text").toString() : QString();
    }

    SettingsPageSwitch *pages() const { return m_overlay->findChild<SettingsPageSwitch *>(); }

    void click(const QString &name)
    {
        QVERIFY2(item(name), qPrintable(name));
        view.click(name);
    }

    void open(const QString &selectionId)
    {
        m_overlay = view.show("SettingsWindow {}", {{"initialSelectionId", selectionId}}, {1100, 800});
        QVERIFY(m_overlay);
        QTRY_VERIFY(m_overlay->hasActiveFocus());
    }

private slots:
    void opensAtTheAskedPageOrGeneral_data()
    {
        QTest::addColumn<QString>("selectionId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("selectedRow");
        QTest::newRow("nothing asked") << "" << "General" << "settingsRow_general";
        QTest::newRow("memory") << "memory" << "Memory" << "settingsRow_memory";
        QTest::newRow("shortcuts") << "shortcuts" << "Keyboard Shortcuts" << "settingsRow_shortcuts";
        QTest::newRow("plugins") << "plugins" << "Plugins" << "settingsRow_plugins";
        QTest::newRow("removed provider") << "custom-provider:" + uuidText(QUuid::createUuid()) << "General" << "";
    }

    void opensAtTheAskedPageOrGeneral()
    {
        QFETCH(QString, selectionId);
        QFETCH(QString, title);
        QFETCH(QString, selectedRow);
        open(selectionId);
        QCOMPARE(pageTitle(), title);
        const QVariantList categories = SettingsPageSwitch::mainCategories();
        for (const QVariant &category : categories) {
            const QString name = "settingsRow_" + category.toMap()["id"].toString();
            QCOMPARE(item(name)->property("isSelected").toBool(), name == selectedRow);
        }
    }

    // The provider pages come from their own views; the Tavo page opens whether or not its row is listed.
    void providerIdsOpenTheProviderPages()
    {
        open("tavo");
        QVERIFY(item("tavoProviderSettingsPage"));
    }

    void closesOnEscapeBackdropAndCloseButtonOnly()
    {
        open("general");
        QSignalSpy closing(m_overlay, SIGNAL(closeRequested()));
        QTest::keyClick(view.window(), Qt::Key_Escape);
        QCOMPARE(closing.count(), 1);
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, QPoint(10, 10)); // the backdrop
        QCOMPARE(closing.count(), 2);
        QQuickItem *card = item("settingsCard");
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, card->mapToScene(QPointF(500, 690)).toPoint());
        QCOMPARE(closing.count(), 2); // inside the card
        click("settingsCloseButton");
        QCOMPARE(closing.count(), 3);
    }

    void rowsSwitchPages()
    {
        open("");
        click("settingsRow_privacy");
        QCOMPARE(pageTitle(), QStringLiteral("Privacy"));
        QVERIFY(item("settingsRow_privacy")->property("isSelected").toBool());
        QVERIFY(!item("settingsRow_general")->property("isSelected").toBool());
        pages()->setSelectedId("local:mlx"); // its row lies below the fold of the list
        QCOMPARE(pageTitle(), QStringLiteral("MLX"));
        QVERIFY(item("settingsRow_local:mlx")->property("isSelected").toBool());
    }

    // A provider's page is built again for another provider; the runner page is kept across runners.
    void pagesAreKeptOrRebuiltByIdentity()
    {
        CustomProviderStore &providers = CustomProviderStore::shared();
        const QUuid first = QUuid::createUuid(), second = QUuid::createUuid();
        for (const QUuid &id : {first, second})
            providers.save({.id = id, .baseURL = "http://127.0.0.1:1/v1", .createdAt = QDateTime::currentDateTimeUtc()}, {});
        open("custom-provider:" + uuidText(first));
        QPointer<QQuickItem> page = item("settingsPage");
        pages()->setSelectedId("custom-provider:" + uuidText(second));
        QTRY_VERIFY(page.isNull());

        pages()->setSelectedId("local:ollama");
        page = item("settingsPage");
        pages()->setSelectedId("local:mlx");
        QCOMPARE(item("settingsPage"), page.data());

        pages()->setSelectedId("custom-provider:" + uuidText(second));
        providers.remove(second); // the shown provider goes: the page falls back to General
        QCOMPARE(pageTitle(), QStringLiteral("General"));
        providers.remove(first);
    }

    void hardwarePageMeasuresWhileShown()
    {
        open("hardware");
        QVERIFY(visibleItem("measuringLabel"));
        QPointer<QQuickItem> page = item("hardwarePage");
        QVERIFY(page && page->property("sampling").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!QmlViewHarness::find(item("cpuUsageRow"), "measuringLabel")->isVisible(), 15000);
        QVERIFY(QmlViewHarness::find(item("cpuUsageRow"), "usagePercent")->property("text").toString().endsWith("%"));
        click("settingsRow_general");
        QTRY_VERIFY(page.isNull()); // leaving the page ends it with its sampling
    }

    void appearanceAppliesAtOnceAndResetsAfterConfirming()
    {
        AppearanceSettings &settings = AppearanceSettings::shared();
        open("appearance");
        click("accentSwatch_blue");
        QCOMPARE(settings.accentColorId(), QStringLiteral("blue"));
        click("resetAppearanceButton");
        QTRY_VERIFY(visibleItem("confirmationAction"));
        click("confirmationCancel");
        QTRY_VERIFY(!item("confirmationAction"));
        QCOMPARE(settings.accentColorId(), QStringLiteral("blue"));
        click("resetAppearanceButton");
        QTRY_VERIFY(visibleItem("confirmationAction"));
        click("confirmationAction");
        QCOMPARE(settings.accentColorId(), QStringLiteral("default"));
        QCOMPARE(settings.theme(), AppearanceSettings::AppTheme::Dark);
    }

    void instructionsAreSavedTrimmed()
    {
        ChatViewModel &chat = ChatViewModel::shared();
        chat.setCustomInstructions(QString());
        open("instructions");
        QVERIFY(!item("saveInstructionsButton")->isEnabled());
        click("instructionsEditor");
        view.type("  Answer in French ");
        QTRY_VERIFY(item("saveInstructionsButton")->isEnabled());
        click("saveInstructionsButton");
        QCOMPARE(chat.customInstructions(), QStringLiteral("Answer in French"));
        QVERIFY(!item("saveInstructionsButton")->isEnabled());
        QTRY_VERIFY(item("savedLabel")->opacity() > 0);
        chat.setCustomInstructions(QString());
    }

    // The card's four corners are drawn round on every kind of page: the right-hand ones, where the
    // page lies, look like the left-hand ones beside the list (the shadow falls straight down).
    void theCardsCornersAreRoundBesideEveryPage_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : {"general", "statistics", "tavo", "memory"})
            QTest::newRow(page) << QString(page);
    }

    void theCardsCornersAreRoundBesideEveryPage()
    {
        QFETCH(QString, page);
        open(page);
        QTRY_VERIFY(item("settingsPage"));
        QTRY_COMPARE(item("settingsCard")->scale(), 1.0);
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const QRect card = item("settingsCard")->mapRectToScene(QRectF(0, 0, 980, 700)).toRect();
        const QImage drawn = view.window()->grabWindow();
        // The same but for a step or two of the shadow's own rounding.
        const auto alike = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 && qAbs(a.blue() - b.blue()) <= 4;
        };
        for (const int y : {card.top() + 1, card.bottom() - 1}) {
            const QColor right = drawn.pixelColor(card.right() - 1, y);
            const QColor left = drawn.pixelColor(card.left() + 1, y);
            QVERIFY2(alike(right, left), qPrintable(right.name() + " beside the page, " + left.name() + " beside the list"));
        }
    }

    // A Tavo key saved or deleted while the settings are open (on the Tavo page, say) changes the list at
    // once: the Tavo row takes the place of "Add provider", and the other way round.
    void theTavoRowFollowsTheKey()
    {
        const QString account = QStringLiteral("tavodevs-api-key");
        APIKeyStore::saveAPIKey(QString(), account);
        open("tavo");
        QTRY_VERIFY(visibleItem("addTavoRow"));
        QVERIFY(!visibleItem("settingsRow_tavo"));
        APIKeyStore::saveAPIKey("tavo-test-key", account);
        QTRY_VERIFY(visibleItem("settingsRow_tavo"));
        QVERIFY(!visibleItem("addTavoRow"));
        APIKeyStore::saveAPIKey(QString(), account);
        QTRY_VERIFY(visibleItem("addTavoRow"));
        QVERIFY(!visibleItem("settingsRow_tavo"));
    }

    // Beside their BETA badges the titles of the beta categories are shown whole, inside their rows.
    // A beta row sets its title like every other row (as large, centred on its icon tile as far below the
    // row's top) and whole, with the badge inside the row and clear of the title.
    void betaTitlesAreShownWhole()
    {
        open("general");
        const auto sceneRectOf = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        QQuickItem *plainRow = item("settingsRow_memory");
        QVERIFY(plainRow);
        QQuickItem *plainTitle = textIn(plainRow, plainRow->property("title").toString());
        QVERIFY(plainTitle);
        const qreal plainCentre = sceneRectOf(plainTitle).center().y() - sceneRectOf(plainRow).top();
        for (const QString id : {"computer", "localServer"}) {
            QQuickItem *row = item("settingsRow_" + id);
            QVERIFY2(row, qPrintable(id));
            QQuickItem *title = textIn(row, row->property("title").toString());
            QQuickItem *badgeLabel = textIn(row, "BETA");
            QVERIFY(title && badgeLabel);
            QQuickItem *badge = badgeLabel->parentItem();
            QVERIFY2(!title->property("truncated").toBool(), qPrintable(title->property("text").toString()));
            QCOMPARE(title->property("contentHeight").toReal(), plainTitle->property("contentHeight").toReal());
            QCOMPARE(title->property("font").value<QFont>().pixelSize(), plainTitle->property("font").value<QFont>().pixelSize());
            const QRectF rowRect = sceneRectOf(row);
            const QRectF titleRect = sceneRectOf(title);
            QCOMPARE(titleRect.center().y() - rowRect.top(), plainCentre);
            QVERIFY(title->property("contentWidth").toReal() <= title->width());
            const QRectF badgeRect = sceneRectOf(badge);
            QVERIFY(rowRect.contains(badgeRect));
            QVERIFY(!badgeRect.intersects(titleRect));
        }
    }

    void memoryFactsAreAddedWithReturn()
    {
        MemoryStore &memory = MemoryStore::shared();
        memory.clearAll();
        memory.setEnabled(true);
        open("memory");
        click("memoryAddField");
        view.type("Keeps bees");
        QTest::keyClick(view.window(), Qt::Key_Return);
        QCOMPARE(memory.factTexts(), QStringList{"Keeps bees"});
        QCOMPARE(item("memoryAddField")->property("text").toString(), QString());
        QVERIFY(item("memoryAddField")->hasActiveFocus());
        QCOMPARE(item("memoryCount")->property("text").toString(), QStringLiteral("1 REMEMBERED"));
        QTRY_VERIFY(item("removeFactButton")); // the list lays out its new row with the next frame
        click("removeFactButton");
        QVERIFY(memory.memories().isEmpty());
        memory.setEnabled(false);
    }

    // With memory full, the disabled "Add" says why, under the field, until a fact is removed.
    void aFullMemorySaysWhyNothingIsAdded()
    {
        MemoryStore &memory = MemoryStore::shared();
        memory.clearAll();
        for (int i = 0; i < MemoryStore::maxFacts; ++i)
            QVERIFY(memory.addManual(QStringLiteral("fact number %1;").arg(i)));
        open("memory");
        QQuickItem *notice = item("memoryFullNotice");
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->property("text").toString(), QStringLiteral("Full — 100 facts remembered. Remove one to add another."));
        QVERIFY(!item("memoryAddButton")->isEnabled());
        memory.remove(memory.memories().first().id);
        QTRY_VERIFY(!notice->isVisible());
        memory.clearAll();
    }

    // A removed fact fades out while the facts below it move up into its place, and the card closes up
    // with them: on the way no fact reaches past the card's bottom edge.
    void aRemovedFactLeavesWithAnAnimation()
    {
        MemoryStore &memory = MemoryStore::shared();
        memory.clearAll();
        memory.setEnabled(true);
        for (const QString fact : {"Keeps bees", "Lives in Lyon", "Plays the cello"})
            QVERIFY(memory.addManual(fact));
        open("memory");
        QTRY_COMPARE(item("settingsCard")->scale(), 1.0); // the overlay has come in
        QQuickItem *card = item("memoryFactsCard");
        QVERIFY(card);
        const auto factNamed = [&](const QString &text) -> QQuickItem * {
            for (QQuickItem *fact : itemsNamed(card, "memoryFact")) {
                if (fact->property("factText").toString() == text)
                    return fact;
            }
            return nullptr;
        };
        QTRY_VERIFY(factNamed("Keeps bees"));
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        QPointer<QQuickItem> leaving = factNamed("Plays the cello"); // the newest, on top
        QPointer<QQuickItem> last = factNamed("Keeps bees");
        const qreal leavingTop = leaving->mapToScene({0, 0}).y();
        const qreal cardHeight = card->height();
        const qreal gap = leaving->height();

        QList<qreal> opacities, lastTops, overhangs; // frame after frame, until the fact is gone
        connect(leaving, &QQuickItem::opacityChanged, this, [&] { opacities << leaving->opacity(); });
        connect(last, &QQuickItem::yChanged, this, [&] { lastTops << last->mapToScene({0, 0}).y(); });
        connect(view.window(), &QQuickWindow::beforeSynchronizing, this, [&] {
            if (last)
                overhangs << last->mapToScene({0, last->height()}).y() - card->mapToScene({0, card->height()}).y();
        }, Qt::DirectConnection);
        view.click(QmlViewHarness::find(leaving, "removeFactButton"));
        QCOMPARE(memory.factTexts(), (QStringList{"Lives in Lyon", "Keeps bees"}));
        QTRY_VERIFY(!leaving);
        QTRY_COMPARE(card->height(), cardHeight - gap);
        QTRY_COMPARE(factNamed("Lives in Lyon")->mapToScene({0, 0}).y(), leavingTop);
        disconnect(view.window(), &QQuickWindow::beforeSynchronizing, this, nullptr);

        QVERIFY(!opacities.isEmpty());
        QCOMPARE(opacities.last(), 0.0);
        QVERIFY(std::is_sorted(opacities.rbegin(), opacities.rend()));
        QVERIFY(last); // the facts that stay keep their rows
        QVERIFY(!lastTops.isEmpty());
        QVERIFY(std::is_sorted(lastTops.rbegin(), lastTops.rend()));
        for (const qreal overhang : overhangs)
            QVERIFY2(overhang <= 0.5, qPrintable(QString::number(overhang) + " past the card's edge"));
        memory.clearAll();
        memory.setEnabled(false);
    }
};
OVRI_TEST(SettingsWindowTest);

#include "tst_settingswindow.moc"
