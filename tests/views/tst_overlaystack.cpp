#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "stats/StatisticsOverlaySwitch.h"
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "app/ChatStoreFixture.h"
#include "support/TestMain.h"
#include "views/window/RootViewModel.h"

#include <QCoroTask>
#include <QTest>

// The overlays of the main window offscreen, on a root view model of a private chat store: they appear
// and go with the state, stack as designed, and send their answers where they belong.
class OverlayStackTest : public QObject {
    Q_OBJECT
    QmlViewHarness view;

    bool showStack(RootViewModel &root)
    {
        return view.show("OverlayStack { required property var model; rootModel: model }",
                         {{"model", QVariant::fromValue(&root)}});
    }

private slots:
    void dialogsCarryOutTheAnswerAndGo()
    {
        ChatStoreFixture f;
        send(f.vm(), "Trip plans");
        const QUuid chat = *f.vm().currentConversationId();
        RootViewModel root(f.vm());
        QVERIFY(showStack(root));

        root.requestConversationRename(chat);
        QTRY_VERIFY(view.item("nameField"));
        QTRY_VERIFY(view.item("nameField")->hasActiveFocus());
        view.type(" again");
        QTest::keyClick(view.window(), Qt::Key_Return);
        QTRY_VERIFY(!view.item("nameField"));
        QCOMPARE(find(f.vm().conversations(), chat)->title, "Trip plans again");
        QVERIFY(root.presentOverlays().isEmpty());

        root.requestConversationDeletion(chat);
        QTRY_VERIFY(view.item("confirmButton"));
        view.click("cancelButton"); // closing without confirming
        QTRY_VERIFY(root.presentOverlays().isEmpty());
        QVERIFY(find(f.vm().conversations(), chat));
        root.requestConversationDeletion(chat);
        QTRY_VERIFY(view.item("confirmButton"));
        view.click("confirmButton");
        QTRY_VERIFY(root.presentOverlays().isEmpty());
        QVERIFY(!find(f.vm().conversations(), chat));
        QTRY_VERIFY(!view.item("confirmButton"));
    }

    // The search palette comes with its flag and goes with Escape; a chat chosen in it opens that chat.
    void thePaletteOpensTheChatChosenInIt()
    {
        ChatStoreFixture f;
        send(f.vm(), "Trip plans");
        const QUuid trip = *f.vm().currentConversationId();
        f.vm().startNewChat();
        RootViewModel root(f.vm());
        QVERIFY(showStack(root));
        root.setShowingSearchPalette(true);
        QTRY_VERIFY(view.item("paletteSearchField") && view.item("paletteSearchField")->hasActiveFocus());
        QTest::keyClick(view.window(), Qt::Key_Escape);
        QTRY_VERIFY(root.presentOverlays().isEmpty());

        root.setShowingSearchPalette(true);
        QTRY_VERIFY(view.item("paletteSearchField") && view.item("paletteSearchField")->hasActiveFocus());
        view.type("trip");
        QTest::keyClick(view.window(), Qt::Key_Down); // from "New chat" to the chat found
        QTest::keyClick(view.window(), Qt::Key_Return);
        QTRY_VERIFY(root.presentOverlays().isEmpty());
        QCOMPARE(f.vm().currentConversationId(), std::optional(trip));
        QCOMPARE(root.page(), "chat");
    }

    // The settings open at the page asked for and go with Escape; the next opening starts afresh.
    void settingsOpenAtTheAskedPageAndCloseWithEscape()
    {
        ChatStoreFixture f;
        RootViewModel root(f.vm());
        QVERIFY(showStack(root));
        root.openSettings("memory");
        QTRY_VERIFY(view.item("settingsPageTitle"));
        QTRY_COMPARE(view.item("settingsPageTitle")->property("text").toString(), "Memory");
        QTest::keyClick(view.window(), Qt::Key_Escape);
        QTRY_VERIFY(root.presentOverlays().isEmpty());
        QTRY_VERIFY(!view.item("settingsCard"));
        root.openSettings();
        QTRY_VERIFY(view.item("settingsPageTitle"));
        QTRY_COMPARE(view.item("settingsPageTitle")->property("text").toString(), "General");
    }

    // A confirmation that arrives over an open dialog is in front and takes the clicks; the dialog
    // keeps what was typed. Answering one request leaves the next one waiting for its own answer.
    void aConfirmationTakesTheClicksOverAnOpenDialog()
    {
        AlwaysAllowStore::shared().setEnabled(false);
        const auto restore = qScopeGuard([] { AlwaysAllowStore::shared().setEnabled(true); });
        ChatStoreFixture f;
        RootViewModel root(f.vm());
        QVERIFY(showStack(root));
        root.setShowingNewProjectDialog(true);
        QTRY_VERIFY(view.item("nameField"));
        QTRY_VERIFY(view.item("nameField")->hasActiveFocus());
        view.type("Garden");

        QList<bool> answers;
        // Each from a chat of its own: allowing covers the rest of the chat that asked.
        auto ask = [&] {
            QCoro::connect(f.vm().confirmationGates().confirmRunIfNeeded("main.py", QUuid::createUuid()), &root,
                           [&](bool allowed) { answers << allowed; });
        };
        ask();
        QTRY_VERIFY(view.item("allowButton"));
        QTest::keyClick(view.window(), Qt::Key_Return); // no key answers it
        QVERIFY(answers.isEmpty());
        view.click("allowButton");
        QTRY_COMPARE(answers, QList<bool>{true});
        QTRY_VERIFY(!view.item("allowButton"));
        ask();
        QTRY_VERIFY(view.item("allowButton"));
        QCOMPARE(answers, QList<bool>{true});
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, {8, 8}); // the backdrop answers as deny
        QTRY_COMPARE(answers, (QList<bool>{true, false}));
        QTRY_VERIFY(!view.item("allowButton"));

        // The dialog behind is untouched and still takes its answer.
        QCOMPARE(view.item("nameField")->property("text").toString(), "Garden");
        view.click("confirmButton");
        QTRY_COMPARE(root.page(), "project");
        QCOMPARE(f.vm().projects().last().name, "Garden");
    }

    // The live statistics card, switched on before a dialog, the palette or the settings open, is drawn in
    // front of them: where it lies over their card, hiding it changes what is drawn. A window so small that
    // each card reaches under the statistics card.
    void theLiveStatisticsStayInFrontOfWhatOpensLater_data()
    {
        QTest::addColumn<QString>("opens");
        QTest::newRow("dialog") << "renameChat";
        QTest::newRow("palette") << "searchPalette";
        QTest::newRow("settings") << "settings";
    }

    void theLiveStatisticsStayInFrontOfWhatOpensLater()
    {
        QFETCH(QString, opens);
        PersistedSwitch &statistics = StatisticsOverlaySwitch::shared();
        statistics.setEnabled(true);
        const auto off = qScopeGuard([&] { statistics.setEnabled(false); });
        ChatStoreFixture f;
        send(f.vm(), "Trip plans");
        RootViewModel root(f.vm());
        QVERIFY(view.show("OverlayStack { required property var model; rootModel: model }",
                          {{"model", QVariant::fromValue(&root)}}, {440, 160}));
        QTRY_VERIFY(view.item("statisticsHUD") && view.item("statisticsHUD")->width() > 0);

        QQuickItem *card = nullptr;
        if (opens == "renameChat") {
            root.requestConversationRename(*f.vm().currentConversationId());
            QTRY_VERIFY(view.item("nameField"));
            card = popupCardOf(view.item("nameField"));
        } else if (opens == "searchPalette") {
            root.setShowingSearchPalette(true);
            QTRY_VERIFY(view.item("paletteSearchField"));
            card = popupCardOf(view.item("paletteSearchField"));
        } else {
            root.openSettings();
            QTRY_VERIFY(view.item("settingsCard"));
            card = view.item("settingsCard");
        }
        QTRY_COMPARE(card->opacity(), 1.0); // it has come in
        QTRY_COMPARE(card->scale(), 1.0);
        QQuickItem *hud = view.item("statisticsHUD");
        const QRect overlap = sceneRect(hud).intersected(sceneRect(card)).toAlignedRect();
        QVERIFY(!overlap.isEmpty());
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const QImage shown = view.window()->grabWindow();
        hud->setVisible(false);
        const QImage hidden = view.window()->grabWindow();
        hud->setVisible(true);
        QVERIFY(shown.copy(overlap) != hidden.copy(overlap));
    }
};
OVRI_TEST(OverlayStackTest);

#include "tst_overlaystack.moc"
