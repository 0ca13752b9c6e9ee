#include "app/AppearanceSettings.h"
#include "app/ChatViewModel.h"
#include "chat/MemoryStore.h"
#include "providers/CustomProviderStore.h"
#include "support/TestMain.h"
#include "views/controls/ViewImageProviders.h"
#include "views/settings/SettingsPageSwitch.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found << child;
        found << itemsNamed(child, name);
    }
    return found;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// The settings overlay driven as a user would: opening at a page, switching pages, closing.
class SettingsWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_overlay = nullptr;

    QQuickItem *item(const QString &name) const
    {
        const auto found = itemsNamed(m_window->contentItem(), name);
        return found.isEmpty() ? nullptr : found.first();
    }

    bool visibleItem(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }

    QString pageTitle() const
    {
        QQuickItem *page = item("settingsPage");
        const auto titles = page ? itemsNamed(page, "settingsPageTitle") : QList<QQuickItem *>{};
        return titles.isEmpty() ? QString() : titles.first()->property("text").toString();
    }

    SettingsPageSwitch *pages() const { return m_overlay->findChild<SettingsPageSwitch *>(); }

    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(target));
    }

    void open(const QString &selectionId)
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1100, 800);
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport Ovri\nSettingsWindow { anchors.fill: parent }", QUrl("qrc:/probe.qml"));
        m_overlay = qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"initialSelectionId", selectionId}}));
        QVERIFY2(m_overlay, qPrintable(component.errorString()));
        m_overlay->setParentItem(m_window->contentItem());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_overlay->hasActiveFocus());
    }

private slots:
    void init()
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath("qrc:/qt/qml");
        addViewImageProviders(*m_engine);
    }

    void cleanup()
    {
        m_window.reset();
        m_overlay = nullptr;
        m_engine.reset();
    }

    void opensAtTheAskedPageOrGeneral_data()
    {
        QTest::addColumn<QString>("selectionId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("selectedRow");
        QTest::newRow("nothing asked") << "" << "General" << "settingsRow_general";
        QTest::newRow("memory") << "memory" << "Memory" << "settingsRow_memory";
        QTest::newRow("shortcuts") << "shortcuts" << "Keyboard Shortcuts" << "settingsRow_shortcuts";
        QTest::newRow("a later page") << "plugins" << "Plugins" << "settingsRow_plugins";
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
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(closing.count(), 1);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(10, 10)); // the backdrop
        QCOMPARE(closing.count(), 2);
        QQuickItem *card = item("settingsCard");
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, card->mapToScene(QPointF(500, 690)).toPoint());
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
        QTRY_VERIFY_WITH_TIMEOUT(!itemsNamed(item("cpuUsageRow"), "measuringLabel").first()->isVisible(), 15000);
        QVERIFY(itemsNamed(item("cpuUsageRow"), "usagePercent").first()->property("text").toString().endsWith("%"));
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
        typeText(m_window.get(), "  Answer in French ");
        QTRY_VERIFY(item("saveInstructionsButton")->isEnabled());
        click("saveInstructionsButton");
        QCOMPARE(chat.customInstructions(), QStringLiteral("Answer in French"));
        QVERIFY(!item("saveInstructionsButton")->isEnabled());
        QTRY_VERIFY(item("savedLabel")->opacity() > 0);
        chat.setCustomInstructions(QString());
    }

    void memoryFactsAreAddedWithReturn()
    {
        MemoryStore &memory = MemoryStore::shared();
        memory.clearAll();
        memory.setEnabled(true);
        open("memory");
        click("memoryAddField");
        typeText(m_window.get(), "Keeps bees");
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(memory.factTexts(), QStringList{"Keeps bees"});
        QCOMPARE(item("memoryAddField")->property("text").toString(), QString());
        QVERIFY(item("memoryAddField")->hasActiveFocus());
        QCOMPARE(item("memoryCount")->property("text").toString(), QStringLiteral("1 REMEMBERED"));
        click("removeFactButton");
        QVERIFY(memory.memories().isEmpty());
        memory.setEnabled(false);
    }
};
OVRI_TEST(SettingsWindowTest);

#include "tst_settingswindow.moc"
