#include "LaunchedWindow.h"
#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "core/APIModel.h"
#include "app/ChatStoreFixture.h"
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"
#include "stats/StatisticsOverlaySwitch.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/window/OvriDesktopApp.h"
#include "views/window/RootViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

namespace {
bool holds(const QQuickItem *layer, const QQuickItem *item)
{
    return layer && item && (layer == item || layer->isAncestorOf(item));
}

QString describe(const QQuickItem *item)
{
    if (!item)
        return "nothing";
    return QString("%1 \"%2\"").arg(item->metaObject()->className(), item->objectName());
}

// How many pixels of two pictures of one size differ by more than `tolerance` in a colour channel. Glyph
// edges can come out a level apart between a whole repaint and one of a part of the window.
int pixelsApart(const QImage &a, const QImage &b, int tolerance)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    int apart = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance
                || qAbs(qBlue(p) - qBlue(q)) > tolerance || qAbs(qAlpha(p) - qAlpha(q)) > tolerance)
                ++apart;
        }
    }
    return apart;
}
} // namespace

// The main window as a user drives it with the keyboard and the pointer while a sheet, a dialog, the
// search palette, a picker or the settings are open: the newest of them has the keys, nothing behind it
// takes a key, a click or a wheel turn, Escape closes it whatever has the focus inside it, and the focus
// then returns to the control that opened it.
class ModalLayersTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::unique_ptr<OvriDesktopApp> app;
    QQuickWindow *window = nullptr;
    RootViewModel *root = nullptr;

    QQuickItem *item(const QString &name) const { return QmlViewHarness::find(window->contentItem(), name); }

    // Waits for the item named `name` and clicks its middle.
    void click(const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = item(name)) && target->isVisible() && target->width() > 0, qPrintable(name));
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window));
        QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::middleInScene(target).toPoint());
    }

    // Presses Tab (or Shift+Tab) `count` times and checks after each press that the focus is inside `layer`.
    void tabAround(QQuickItem *layer, int count, Qt::KeyboardModifiers modifiers = {})
    {
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(window, Qt::Key_Tab, modifiers);
            // While a layer is still being built, Tab can find no next control; the layer takes the focus
            // back as soon as the event is done, so no control behind ever has it.
            QTRY_VERIFY2(holds(layer, window->activeFocusItem()),
                     qPrintable(QString("press %1 went to %2").arg(i + 1).arg(describe(window->activeFocusItem()))));
        }
    }

    // Keys of the window behind: a new chat (Ctrl+N) and the palette (Ctrl+K).
    void shortcutsBehindDoNothing()
    {
        const auto chat = root->chat()->currentConversationId();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QTest::qWait(0);
        QCOMPARE(root->chat()->currentConversationId(), chat);
        QVERIFY(!root->showingSearchPalette() || root->presentOverlays().constLast() == RootOverlay::searchPalette);
    }

    // The first item named `name` that a user sees: shown and not faded out (a hover-only "…" of a chat
    // row that is not the open one is there but unseen).
    QQuickItem *seenItem(const QString &name) const
    {
        for (QQuickItem *found : itemsNamed(window->contentItem(), name)) {
            bool seen = found->isVisible();
            for (QQuickItem *holder = found; seen && holder; holder = holder->parentItem())
                seen = holder->opacity() > 0.5;
            if (seen)
                return found;
        }
        return nullptr;
    }

    // Waits for the seen item named `name` and clicks its middle.
    void clickSeen(const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = seenItem(name)) && target->width() > 0, qPrintable(name));
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window));
        QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::middleInScene(target).toPoint());
    }

    QQuickItem *settingsLayer() const
    {
        QQuickItem *card = item("settingsCard");
        return card ? card->parentItem() : nullptr;
    }

private slots:
    void init()
    {
        app = std::make_unique<OvriDesktopApp>();
        QVERIFY((window = launchActiveWindow(*app)));
        QTRY_VERIFY((root = window->findChild<RootViewModel *>()));
        ChatViewModel &chat = *root->chat();
        chat.waitForConversationsLoaded();
        // A long chat open behind whatever opens, and one more in the list.
        chat.startNewChat();
        send(chat, "Trip plans");
        chat.startNewChat();
        for (int i = 0; i < 30; ++i) {
            chat.appendMessage(userMessage(QString("Question %1").arg(i)));
            chat.appendMessage(replyMessage(QString("Answer %1\n\nwith a second paragraph").arg(i)));
        }
        chat.saveMessages();
        QTRY_VERIFY(item("transcript") && item("conversationRow"));
        // The composer shown last takes the keyboard a moment after it appears; each test starts once it has,
        // so that this late focus cannot land in the middle of one.
        QTRY_VERIFY(inShownMessageField(window->activeFocusItem()));
    }

    static bool inShownMessageField(QQuickItem *focused)
    {
        for (QQuickItem *item = focused; item; item = item->parentItem())
            if (item->objectName() == "messageFieldArea")
                return item->isVisible();
        return false;
    }

    void cleanup()
    {
        app.reset();
        window = nullptr;
        root = nullptr;
    }

    void cleanupTestCase()
    {
        UserDefaults::shared().flush(); // before the environment's folders go
    }

    // Tab and Shift+Tab stay inside the settings; keys and the wheel never reach the window behind.
    void theSettingsHoldTheKeysTheClicksAndTheWheel()
    {
        click("settingsRow");
        QTRY_VERIFY(settingsLayer());
        QQuickItem *layer = settingsLayer();
        tabAround(layer, 30);
        tabAround(layer, 30, Qt::ShiftModifier);
        shortcutsBehindDoNothing();
        QVERIFY(root->showingSettings());

        // The wheel over the backdrop, where the chat lies beneath.
        QQuickItem *transcript = item("transcript");
        QTRY_VERIFY(transcript->property("contentY").toReal() > 0);
        const qreal scrolled = transcript->property("contentY").toReal();
        const QPointF beside(window->width() - 20, window->height() / 2);
        QVERIFY(!item("settingsCard")->contains(item("settingsCard")->mapFromScene(beside)));
        for (int i = 0; i < 5; ++i) {
            QWheelEvent wheel(beside, window->mapToGlobal(beside), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(window, &wheel);
        }
        // A wheel turn the transcript took would have set it moving as it was delivered.
        QVERIFY(!transcript->property("moving").toBool());
        QCOMPARE(transcript->property("contentY").toReal(), scrolled);
    }

    // Escape closes the newest layer wherever the focus is inside it, also after a sheet over the settings
    // has gone or after a click on a card; the focus then returns to the control that opened the layer.
    void escapeClosesTheNewestLayerAndTheFocusReturns()
    {
        click("settingsRow");
        QTRY_VERIFY(settingsLayer());
        QQuickItem *settingsRow = item("settingsRow");
        click("addCustomProviderButton");
        QTRY_VERIFY(item("editorCancelButton") && item("editorCancelButton")->isVisible());
        QQuickItem *sheet = popupCardOf(item("editorCancelButton"));
        QTRY_VERIFY(holds(sheet, window->activeFocusItem())); // the sheet takes the focus as it opens
        tabAround(sheet, 20);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!item("editorCancelButton") || !item("editorCancelButton")->isVisible());
        QVERIFY(root->showingSettings());
        QTRY_COMPARE(window->activeFocusItem(), item("addCustomProviderButton"));

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!root->showingSettings());
        QTRY_COMPARE(window->activeFocusItem(), settingsRow);

        // A click on a card's empty part leaves no control focused; Escape still closes.
        click("settingsRow");
        QTRY_VERIFY(item("settingsPageTitle"));
        click("settingsPageTitle");
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!root->showingSettings());
    }

    // Escape closes the share sheet and cancels a delete confirmation whatever has the focus inside them:
    // nothing is deleted, and the focus returns to the control that opened them.
    void escapeClosesTheShareSheetAndCancelsADeletion()
    {
        const QUuid chat = *root->chat()->currentConversationId();
        click("shareButton");
        QTRY_VERIFY(item("shareCloseButton") && item("shareCloseButton")->isVisible());
        QQuickItem *share = popupCardOf(item("shareTitle"));
        tabAround(share, 2);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!item("shareTitle"));
        QTRY_COMPARE(window->activeFocusItem(), item("shareButton"));

        root->requestConversationDeletion(chat);
        QTRY_VERIFY(item("confirmButton") && item("confirmButton")->isVisible());
        QQuickItem *dialog = popupCardOf(item("confirmButton"));
        tabAround(dialog, 2);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(root->presentOverlays().isEmpty());
        QVERIFY(find(root->chat()->conversations(), chat));
        QCOMPARE(root->chat()->currentConversationId(), std::optional(chat));
        QTRY_COMPARE(window->activeFocusItem(), item("shareButton"));
    }

    // The palette and a dialog keep the focus and the keys to themselves the same way.
    void thePaletteAndADialogHoldTheKeys()
    {
        QQuickItem *before = window->activeFocusItem();
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(item("paletteSearchField") && item("paletteSearchField")->hasActiveFocus());
        tabAround(popupCardOf(item("paletteSearchField")), 10);
        shortcutsBehindDoNothing();
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!root->showingSearchPalette());
        QTRY_COMPARE(window->activeFocusItem(), before);

        const QUuid chat = *root->chat()->currentConversationId();
        root->requestConversationRename(chat);
        QTRY_VERIFY(item("nameField") && item("nameField")->hasActiveFocus());
        tabAround(popupCardOf(item("nameField")), 10);
        shortcutsBehindDoNothing();
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(root->presentOverlays().isEmpty());
        QTRY_COMPARE(window->activeFocusItem(), before);
    }

    // A picker holds the keys while open; a click beside it closes it and reaches nothing behind. Opened
    // with the pointer, it leaves the keys where they were (the message field) also when Escape closes it
    // or a model is chosen with the keys, so what is typed next lands there and no space reopens it.
    void aPickerHoldsTheKeysAndTheClicks()
    {
        QQuickItem *field = window->activeFocusItem();
        QVERIFY(inShownMessageField(field));
        click("modelPickerButton");
        QTRY_VERIFY(item("modelSearchField") && item("modelSearchField")->isVisible());
        tabAround(popupCardOf(item("modelSearchField")), 10);
        const auto chat = root->chat()->currentConversationId();
        click("newChatRow");
        QTRY_VERIFY(!item("modelSearchField") || !item("modelSearchField")->isVisible());
        QCOMPARE(root->chat()->currentConversationId(), chat);

        // The button takes clicks again once the models the first opening fetched are in.
        QTRY_VERIFY(item("modelPickerButton")->isEnabled());
        click("modelPickerButton");
        QTRY_VERIFY(item("modelSearchField") && item("modelSearchField")->isVisible());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!item("modelSearchField") || !item("modelSearchField")->isVisible());
        QTRY_COMPARE(window->activeFocusItem(), field);

        // Listed once the fetch of this opening is over, so that its end does not list the models again.
        QTRY_VERIFY(item("modelPickerButton")->isEnabled());
        ChatViewModel &chatModel = *root->chat();
        chatModel.setAvailableModels({{"gpt-5.5", "GPT 5.5", "text"}, {"sonnet-5", "Sonnet 5", "text"}});
        click("modelPickerButton");
        QTRY_VERIFY(seenItem("modelRowButton"));
        // The row of the model, among any that tests before this one left in the shared lists.
        const auto onRowOf = [this](const QString &modelId) {
            for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem())
                if (item->property("modelId").toString() == modelId)
                    return window->activeFocusItem()->objectName() == "modelRowButton";
            return false;
        };
        for (int press = 0; press < 20 && !onRowOf("gpt-5.5"); ++press)
            QTest::keyClick(window, Qt::Key_Down);
        QVERIFY(onRowOf("gpt-5.5"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!seenItem("modelRowButton"));
        QCOMPARE(chatModel.selectedModel(), QStringLiteral("gpt-5.5"));
        for (const QChar c : QStringLiteral("Hello there"))
            QTest::keyClick(window, c.toLatin1());
        QTRY_COMPARE(chatModel.inputText(), QStringLiteral("Hello there"));
        QCOMPARE(window->activeFocusItem(), field);
    }

    // A choice made with the pointer in a popup or menu leaves the keyboard where it was before the popup
    // opened, in the message field: what is typed next lands there, and its space reopens nothing. Opened
    // from the keyboard, the popup gives the focus back to the control that opened it instead.
    void aChoiceMadeWithThePointerLeavesTheKeyboardWhereItWas_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("openerStays"); // whether the opener is still there after the choice
        QTest::newRow("model picker") << "modelPickerButton" << "modelRowButton" << true;
        QTest::newRow("a chat's \"…\" menu") << "conversationMenuButton" << "pinMenuItem" << false;
        QTest::newRow("the composer's \"+\" menu") << "composerPlusButton" << "menuThinking" << true;
    }

    void aChoiceMadeWithThePointerLeavesTheKeyboardWhereItWas()
    {
        QFETCH(QString, opener);
        QFETCH(QString, choice);
        QFETCH(bool, openerStays);
        ChatViewModel &chat = *root->chat();
        chat.setAvailableModels({{"gpt-5.5", "GPT 5.5", "text"}, {"sonnet-5", "Sonnet 5", "text"}});
        QQuickItem *field = window->activeFocusItem();
        QVERIFY(inShownMessageField(field));

        clickSeen(opener);
        QTRY_VERIFY(seenItem(choice));
        clickSeen(choice);
        QTRY_VERIFY(!seenItem(choice));
        for (const QChar c : QStringLiteral("Hello there friend"))
            QTest::keyClick(window, c.toLatin1());
        QTRY_COMPARE(chat.inputText(), QStringLiteral("Hello there friend"));
        QCOMPARE(window->activeFocusItem(), field);
        QVERIFY(!seenItem(choice));
        if (!openerStays)
            return;

        QQuickItem *button = seenItem(opener);
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(seenItem(choice));
        clickSeen(choice);
        QTRY_VERIFY(!seenItem(choice));
        QTRY_COMPARE(window->activeFocusItem(), button);
        QCOMPARE(chat.inputText(), QStringLiteral("Hello there friend"));
    }

    // A tooltip goes when a layer comes over its control: the sidebar's, when the settings open from the
    // keyboard under the resting pointer; and "Add provider"'s, when the sheet it opens comes.
    void aTooltipGoesWhenALayerComesOverItsControl()
    {
        const auto hover = [this](QPoint middle) {
            QTest::mouseMove(window, middle - QPoint(4, 0));
            QTest::mouseMove(window, middle);
        };
        QQuickItem *close = nullptr;
        QTRY_VERIFY((close = seenItem("closeSidebarButton")));
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window));
        hover(QmlViewHarness::middleInScene(close).toPoint());
        QTRY_VERIFY(drawnText(window->contentItem(), "Close sidebar"));
        root->openSettings("general");
        QTRY_VERIFY(settingsLayer());
        QTRY_VERIFY(!drawnText(window->contentItem(), "Close sidebar"));

        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = seenItem("addTavoRow")) && item("settingsCard")->opacity() == 1.0);
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window));
        const QPoint middle = QmlViewHarness::middleInScene(row).toPoint();
        hover(middle);
        const QString tip = QStringLiteral("Tavo's free hosted models — add a key to use it");
        QTRY_VERIFY(drawnText(window->contentItem(), tip));
        QTest::mouseClick(window, Qt::LeftButton, {}, middle);
        QTRY_VERIFY(item("editorCancelButton") && item("editorCancelButton")->isVisible());
        QTRY_VERIFY(!drawnText(window->contentItem(), tip));
    }

    // The window's buttons lie under the settings' backdrop: hiding the backdrop changes the middle of a
    // button, as it would not if the button were drawn over it.
    void theWindowButtonsLieUnderTheSettingsBackdrop()
    {
        click("settingsRow");
        QTRY_VERIFY(settingsLayer());
        QTRY_COMPARE(item("settingsCard")->opacity(), 1.0);
        QQuickItem *backdrop = item("settingsBackdrop");
        QVERIFY(backdrop);
        QTRY_VERIFY(item("closeButton"));
        const QPoint dot = QmlViewHarness::middleInScene(item("closeButton")).toPoint();
        const QImage shown = window->grabWindow();
        backdrop->setVisible(false);
        const QImage hidden = window->grabWindow();
        backdrop->setVisible(true);
        QVERIFY(shown.pixelColor(dot) != hidden.pixelColor(dot));
    }

    // The settings opened from the sidebar while a chat's share sheet is open come over the sheet: where
    // the settings' card lies over the sheet, hiding the sheet changes nothing there (beyond a level on a
    // glyph's edge).
    void theSettingsComeOverAnOpenShareSheet()
    {
        click("shareButton");
        QTRY_VERIFY(item("shareTitle") && item("shareTitle")->isVisible());
        QQuickItem *share = popupCardOf(item("shareTitle"));
        // Both cards fully in place: a card still growing in would differ between the two pictures below.
        QTRY_VERIFY(share->opacity() == 1.0 && share->scale() == 1.0);
        click("settingsRow");
        QTRY_VERIFY(settingsLayer());
        QTRY_VERIFY(item("settingsCard")->opacity() == 1.0 && item("settingsCard")->scale() == 1.0);
        const QRect overlap = sceneRect(share).intersected(sceneRect(item("settingsCard"))).toAlignedRect();
        QVERIFY(!overlap.isEmpty());
        QVERIFY(QQuickTest::qWaitForPolish(window));
        const QImage shown = window->grabWindow();
        share->setVisible(false);
        const QImage hidden = window->grabWindow();
        share->setVisible(true);
        QCOMPARE(pixelsApart(shown.copy(overlap), hidden.copy(overlap), 8), 0);

        // The settings have the keys; closing them gives the share sheet its place again.
        tabAround(settingsLayer(), 10);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!root->showingSettings());
        QVERIFY(item("shareTitle")->isVisible());
    }
};

OVRI_TEST(ModalLayersTest);
#include "tst_modallayers.moc"
