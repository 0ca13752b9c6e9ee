#include "ProviderSettingsFixture.h"
#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/AppearanceSettings.h"
#include "app/ChatStoreFixture.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

namespace {

QAccessibleInterface *accessibleOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QString accessibleNameOf(QObject *object)
{
    QAccessibleInterface *node = accessibleOf(object);
    return node ? node->text(QAccessible::Name) : QStringLiteral("<no accessible node>");
}

// Every node a screen reader reaches below `node`.
void collectAccessibleNodes(QAccessibleInterface *node, QList<QAccessibleInterface *> &found)
{
    for (int index = 0; index < node->childCount(); ++index) {
        if (QAccessibleInterface *child = node->child(index)) {
            found << child;
            collectAccessibleNodes(child, found);
        }
    }
}

// Whether `node` is a control a screen reader offers to act on.
bool isInteractive(const QAccessibleInterface *node)
{
    switch (node->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// The items of the interactive nodes a screen reader reaches from the window and is told are showing.
QList<QQuickItem *> showingControls(QQuickWindow *window)
{
    QList<QAccessibleInterface *> nodes;
    collectAccessibleNodes(QAccessible::queryAccessibleInterface(window), nodes);
    QList<QQuickItem *> showing;
    for (QAccessibleInterface *node : std::as_const(nodes)) {
        const QAccessible::State state = node->state();
        if (isInteractive(node) && !state.invisible && !state.offscreen)
            showing << qobject_cast<QQuickItem *>(node->object());
    }
    return showing;
}

} // namespace

// What a screen reader hears, read through Qt's accessibility interface offscreen: dialogs by their
// titles, fields by their labels, buttons by what they act on, choices with which one is chosen, no empty
// texts and no text that says it takes the focus, and nothing showing behind an open modal layer.
class AccessibleNamesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QmlViewHarness> harness;

    // Texts are never empty and never take the focus.
    void checkTexts()
    {
        QList<QAccessibleInterface *> nodes;
        collectAccessibleNodes(accessibleOf(harness->window()), nodes);
        int texts = 0;
        for (QAccessibleInterface *node : nodes) {
            if (node->role() != QAccessible::StaticText || node->state().invisible)
                continue;
            ++texts;
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(node->object()->objectName()));
            QVERIFY2(!node->state().focusable, qPrintable(node->text(QAccessible::Name)));
        }
        QVERIFY(texts > 5);
    }

private slots:
    // As on a desktop whose screen reader runs from the start.
    void initTestCase() { QAccessible::setActive(true); }
    void cleanupTestCase() { QAccessible::setActive(false); }
    void init() { harness = std::make_unique<QmlViewHarness>(); }
    void cleanup() { harness.reset(); }

    void theProviderSheetIsADialogWithLabelledFields()
    {
        ProviderSettingsFixture f;
        ProviderSettingsServices services = f.services();
        ProviderSettingsServices::setShared(&services);
        const auto unshare = qScopeGuard([] { ProviderSettingsServices::setShared(nullptr); });
        QVERIFY(harness->show("Item { CustomProviderEditorSheet { visible: true } }", {}, {720, 900}));
        QTRY_VERIFY(harness->item("connectionNameField"));

        QAccessibleInterface *sheet = accessibleOf(popupCardOf(harness->item("sheetScroller")));
        QVERIFY(sheet);
        QCOMPARE(sheet->role(), QAccessible::Dialog);
        QCOMPARE(sheet->text(QAccessible::Name), QString("Add Custom Provider"));
        QCOMPARE(accessibleNameOf(harness->item("connectionNameField")), QString("Name (optional)"));
        QCOMPARE(accessibleNameOf(harness->item("editorKeyField")), QString("API key"));
        QCOMPARE(accessibleNameOf(harness->item("modelIDsEditor")), QString("Models"));
        checkTexts();
    }

    void theSettingsAreADialogAndTellTheChosenAccent()
    {
        AppearanceSettings::shared().setAccentColorId("red");
        const auto restore = qScopeGuard([] { AppearanceSettings::shared().setAccentColorId("default"); });
        QVERIFY(harness->show("SettingsWindow {}", {{"initialSelectionId", "appearance"}}, {1100, 800}));
        QTRY_VERIFY(harness->item("accentSwatch_default"));
        QAccessibleInterface *overlay = accessibleOf(harness->window()->contentItem()->childItems().first());
        QCOMPARE(overlay->role(), QAccessible::Dialog);
        QCOMPARE(overlay->text(QAccessible::Name), QString("Settings"));

        int chosen = 0;
        for (const QString &accent : {"default", "blue", "red", "white"}) {
            QQuickItem *swatch = harness->item("accentSwatch_" + accent);
            QVERIFY2(swatch, qPrintable(accent));
            QAccessibleInterface *node = accessibleOf(swatch);
            QVERIFY(node->state().checkable);
            QCOMPARE(bool(node->state().checked), swatch->property("isSelected").toBool());
            chosen += node->state().checked ? 1 : 0;
        }
        QCOMPARE(chosen, 1);
        checkTexts();
    }

    void moreButtonsSayWhichChat()
    {
        ChatModelFixture models;
        models.start();
        models.chat->startNewChat();
        models.chat->appendMessage(userMessage("Tides"));
        models.chat->saveMessages();
        QVERIFY(harness->show("Sidebar {}", {{"viewModel", QVariant::fromValue<QObject *>(models.chat.get())}}, {240, 700}));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = itemNamed(harness->window()->contentItem(), "conversationRow")));
        QQuickItem *more = itemNamed(row->parentItem(), "conversationMenuButton");
        QCOMPARE(accessibleNameOf(more), "More: " + row->property("title").toString());
    }

    // While the provider sheet is open over the settings, no control behind it is showing: neither the
    // settings' nor the window's beneath them. Once it closes, they show again.
    void whatLiesBehindAnOpenSheetIsNotShowing()
    {
        ProviderSettingsFixture f;
        ProviderSettingsServices services = f.services();
        ProviderSettingsServices::setShared(&services);
        const auto unshare = qScopeGuard([] { ProviderSettingsServices::setShared(nullptr); });
        QVERIFY(harness->show("RootView {}", {}, {1100, 800}));
        QQuickWindow *window = harness->window();
        QTRY_VERIFY(harness->item("settingsRow"));
        harness->click("settingsRow");
        QTRY_VERIFY(harness->item("addCustomProviderButton") && harness->item("addCustomProviderButton")->isVisible());
        QList<QQuickItem *> before;
        QTRY_VERIFY((before = showingControls(window)).contains(harness->item("addCustomProviderButton")));
        QVERIFY(before.contains(harness->item("settingsCloseButton")));
        const QList<QPointer<QQuickItem>> shownBefore(before.cbegin(), before.cend());

        harness->click("addCustomProviderButton");
        QTRY_VERIFY(harness->item("editorCancelButton") && harness->item("editorCancelButton")->isVisible());
        QQuickItem *sheet = popupCardOf(harness->item("editorCancelButton"));
        QTRY_VERIFY(showingControls(window).contains(harness->item("editorCancelButton")));
        for (QQuickItem *control : showingControls(window))
            QVERIFY2(sheet->isAncestorOf(control), qPrintable(control->objectName() + " " + control->property("text").toString()));

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!harness->item("editorCancelButton") || !harness->item("editorCancelButton")->isVisible());
        // Every control that showed before shows again, unless it has gone or moved out of the window
        // meanwhile (a list of the settings that grew as the sheet was open).
        const QRectF windowArea(QPointF(0, 0), window->size());
        const auto notShowingAgain = [&] {
            const QList<QQuickItem *> showing = showingControls(window);
            QStringList missing;
            for (const QPointer<QQuickItem> &control : std::as_const(shownBefore))
                if (control && control->isVisible() && windowArea.intersects(sceneRect(control)) && !showing.contains(control))
                    missing << control->objectName() + " " + control->property("text").toString();
            return missing.join(", ");
        };
        QTRY_COMPARE(notShowingAgain(), QString());
        QVERIFY(showingControls(window).contains(harness->item("addCustomProviderButton")));
    }

    // A reply made ahead of its row, off the window, is hidden from screen readers, whatever it holds; the
    // row that takes it shows it, its heading and paragraph with their roles and texts.
    void aReplyMadeAheadIsReadOnlyOnceItsRowShowsIt()
    {
        QVERIFY(harness->show("Item { PrebuiltReplies { columnWidth: 600 } Item { objectName: 'row'; width: 600 } }",
                              {}, {700, 500}));
        QQuickItem *pool = harness->item("prebuiltReplies");
        const QVariantMap row{{"id", 7}, {"content", "## Made ahead\n\nIts words."}, {"showHeader", false},
                              {"showFooter", false}, {"offersRegenerate", false}};
        QMetaObject::invokeMethod(pool, "prepare", Q_ARG(QVariant, QVariantList{row}));
        QQuickItem *reply = nullptr;
        QTRY_VERIFY((reply = itemNamed(pool, "textReply")));
        const auto readOut = [&] {
            QList<QAccessibleInterface *> nodes;
            collectAccessibleNodes(accessibleOf(harness->window()), nodes);
            QStringList lines;
            for (QAccessibleInterface *node : std::as_const(nodes))
                if (node->role() == QAccessible::Heading || node->role() == QAccessible::Paragraph)
                    lines << node->text(QAccessible::Name);
            return lines;
        };
        QCOMPARE(readOut(), QStringList());
        QVERIFY(accessibleOf(itemNamed(reply, "markdownHeading"))->state().invisible);

        reply->setParentItem(harness->item("row"));
        QCOMPARE(readOut(), QStringList({"Made ahead", "Its words."}));
        QVERIFY(!accessibleOf(itemNamed(reply, "markdownHeading"))->state().invisible);
    }

    // A field reads what was typed in it, named by the label it shows; a password field what it shows of it.
    void aFieldReadsWhatWasTypedInIt()
    {
        QVERIFY(harness->show("Column { OvriText { id: label; text: 'Base URL' }"
                              " OvriTextField { objectName: 'plain'; label: label; placeholderText: 'https://' }"
                              " OvriTextField { objectName: 'secret'; label: label; echoMode: TextInput.Password } }",
                              {}, {400, 200}));
        for (const char *name : {"plain", "secret"}) {
            QQuickItem *field = harness->item(name);
            field->forceActiveFocus();
            for (const char key : QByteArray("http://h"))
                QTest::keyClick(harness->window(), key);
            QAccessibleInterface *node = accessibleOf(field);
            QCOMPARE(node->text(QAccessible::Name), QString("Base URL"));
            QAccessibleTextInterface *text = node->textInterface();
            QVERIFY(text);
            QCOMPARE(text->text(0, text->characterCount()), field->property("displayText").toString());
        }
        QCOMPARE(harness->item("plain")->property("displayText").toString(), QString("http://h"));
    }

    void theModelPickerIsNamed()
    {
        QVERIFY(harness->show("ModelPickerPopoverContent { picker: ModelPickerModel {} }", {}, {340, 480}));
        QAccessibleInterface *picker = accessibleOf(harness->item("modelPickerPopoverContent"));
        QVERIFY(picker);
        QCOMPARE(picker->role(), QAccessible::Dialog);
        QCOMPARE(picker->text(QAccessible::Name), QString("Models"));
    }
};

OVRI_TEST(AccessibleNamesTest);
#include "tst_accessiblenames.moc"
