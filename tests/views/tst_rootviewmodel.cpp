/*
 * Drives a RootViewModel on top of the fixture's chat view model and checks the page it shows, the
 * overlays it presents in stacking order, and what the dialogs' answers do to chats and projects.
 * The fixture is created before the root view model, so it outlives it. The confirmation tests
 * start a request on the confirmation gates, which stays pending until it is answered or its chat
 * is left, and catch the result in an optional. That result is awaited with QTRY_COMPARE, while
 * pages and new overlays are read straight after the call that changes them.
 */
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "app/ChatStoreFixture.h"
#include "support/TestMain.h"
#include "views/window/RootViewModel.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

namespace {

using DestinationKind = SidebarDestination::Kind;

// Keeps the order of the given list, so comparing the result checks the stacking from back to
// front as well as which overlays are present.
QStringList names(const QList<RootOverlay> &overlays)
{
    QStringList list;
    for (RootOverlay overlay : overlays)
        list << RootOverlays::name(overlay);
    return list;
}

// A variant without a map or without an "id" gives a null QUuid, so a comparison with a real id
// fails cleanly.
QUuid idOf(const QVariant &record)
{
    return QUuid::fromString(record.toMap().value("id").toString());
}

// Turns the always-allow switch off for one test and back on after it.
struct SwitchOff {
    // The store is shared, so the change would leak into later tests. The destructor also runs
    // when a failed QCOMPARE returns early. It sets true instead of an earlier value, so a nested
    // instance would turn the switch back on too soon.
    SwitchOff() { AlwaysAllowStore::shared().setEnabled(false); }
    ~SwitchOff() { AlwaysAllowStore::shared().setEnabled(true); }
};

} // namespace

// The main window's navigation and overlay state, on a chat view model of private folders.
class RootViewModelTest : public QObject {
    Q_OBJECT
private slots:
    void featuresComeOnlyFromExactRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Projects") << "Projects" << true;
        QTest::newRow("Models") << "Models" << true;
        QTest::newRow("lower case") << "projects" << false;
        QTest::newRow("upper case") << "MODELS" << false;
        QTest::newRow("space after") << "Models " << false;
        QTest::newRow("empty") << "" << false;
    }

    void featuresComeOnlyFromExactRawValues()
    {
        QFETCH(QString, raw);
        QFETCH(bool, valid);
        const auto feature = AppFeatures::fromRawValue(raw);
        QCOMPARE(feature.has_value(), valid);
        // The rejected rows hold no feature to dereference. For the accepted ones the round trip
        // must give back the same text.
        if (feature)
            QCOMPARE(AppFeatures::rawValue(*feature), raw);
    }

    void destinationsCompareByCaseAndPayload()
    {
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        QCOMPARE(SidebarDestination::chat(), SidebarDestination::chat());
        QCOMPARE(SidebarDestination::project(a), SidebarDestination::project(a));
        QVERIFY(SidebarDestination::project(a) != SidebarDestination::project(b));
        QVERIFY(SidebarDestination::of(AppFeature::projects) != SidebarDestination::of(AppFeature::models));
        QVERIFY(SidebarDestination::chat() != SidebarDestination::compare());
        // Equal destinations must hash alike to work as keys in a QHash. Different ones may
        // collide, so their hashes are not compared.
        QCOMPARE(qHash(SidebarDestination::project(a)), qHash(SidebarDestination::project(a)));
        // One destination of each kind goes through its text key and back, with and without a
        // payload.
        for (const SidebarDestination &destination :
             {SidebarDestination::chat(), SidebarDestination::of(AppFeature::models), SidebarDestination::project(a),
              SidebarDestination::compare()})
            QCOMPARE(SidebarDestination::fromKey(destination.key()), std::optional(destination));
        // The part after the prefix must match a raw value exactly: "feature:Projects" is a valid
        // key, the lower case form is not.
        QCOMPARE(SidebarDestination::fromKey("feature:projects"), std::nullopt);
        // A known prefix with an unreadable id gives no destination at all, not a project with a
        // null id.
        QCOMPARE(SidebarDestination::fromKey("project:not-an-id"), std::nullopt);
    }

    void startsOnTheChatWithTheSidebarAndNoOverlay()
    {
        ChatStoreFixture f;
        RootViewModel root(f.vm());
        QCOMPARE(root.page(), "chat");
        QVERIFY(!root.sidebarCollapsed());
        QVERIFY(root.presentOverlays().isEmpty());
        root.toggleSidebar();
        QVERIFY(root.sidebarCollapsed());
        root.setSelection("feature:Models"); // the sidebar's rows write the destination
        // The page name is not the key: "feature:Models" selects the page "models".
        QCOMPARE(root.page(), "models");
        root.setSelection("compare");
        QCOMPARE(root.page(), "compare");
        root.toggleSidebar();
        QVERIFY(!root.sidebarCollapsed());
    }

    // Equal depths stack in the window's order; the update banner is in front of every overlay but the
    // confirmations.
    void overlaysStackBackToFront_data()
    {
        QTest::addColumn<RootOverlay>("behind");
        QTest::addColumn<RootOverlay>("inFront");
        QTest::newRow("palette, settings") << RootOverlay::searchPalette << RootOverlay::settings;
        QTest::newRow("delete chat, rename chat") << RootOverlay::deleteChat << RootOverlay::renameChat;
        QTest::newRow("rename project, statistics") << RootOverlay::renameProject << RootOverlay::statistics;
        QTest::newRow("settings, run confirmation") << RootOverlay::settings << RootOverlay::runConfirmation;
        QTest::newRow("delete project, desktop confirmation") << RootOverlay::deleteProject << RootOverlay::desktopCallConfirmation;
        QTest::newRow("palette, update banner") << RootOverlay::searchPalette << RootOverlay::updateBanner;
        QTest::newRow("statistics, update banner") << RootOverlay::statistics << RootOverlay::updateBanner;
        QTest::newRow("update banner, run confirmation") << RootOverlay::updateBanner << RootOverlay::runConfirmation;
        QTest::newRow("run, MCP confirmation") << RootOverlay::runConfirmation << RootOverlay::mcpCallConfirmation;
    }

    void overlaysStackBackToFront()
    {
        QFETCH(RootOverlay, behind);
        QFETCH(RootOverlay, inFront);
        // Both directions are checked, because a comparison that said true for any pair would pass
        // the first line alone.
        QVERIFY(RootOverlays::isBehind(behind, inFront));
        QVERIFY(!RootOverlays::isBehind(inFront, behind));
    }

    // A confirmation that arrives while dialogs are open comes in front of them; the overlays already
    // shown keep their rows.
    void aConfirmationArrivesInFrontOfOpenOverlays()
    {
        SwitchOff off;
        ChatStoreFixture f;
        // A message has to be sent first, since the next line dereferences the current
        // conversation's id.
        send(f.vm(), "hello");
        const QUuid chat = *f.vm().currentConversationId();
        RootViewModel root(f.vm());
        // The spies start before the first overlay opens, so their counts cover the whole stack.
        QSignalSpy inserted(root.overlays(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(root.overlays(), &QAbstractItemModel::modelReset);

        root.setShowingSearchPalette(true);
        root.openSettings();
        root.requestConversationRename(chat);
        std::optional<bool> answer;
        QCoro::connect(f.vm().confirmationGates().confirmRunIfNeeded("main.py", chat), &root,
                       [&](bool allowed) { answer = allowed; });
        // Opened after the confirmation, yet expected behind it: the confirmation held row 3 and
        // moves to row 4 when this dialog takes row 3. Position follows the stacking order, not
        // the time of arrival.
        root.setShowingNewProjectDialog(true);
        QCOMPARE(names(root.presentOverlays()),
                 (QStringList{"searchPalette", "settings", "renameChat", "newProject", "runConfirmation"}));
        QCOMPARE(root.overlays()->index(4, 0).data(OverlayStackModel::DepthRole), 20);
        // Five overlays came as five insertions. A model reset would make a view rebuild its rows,
        // and dialogs already open would lose their state.
        QCOMPARE(inserted.count(), 5);
        QCOMPARE(reset.count(), 0);

        // Answering clears the request, and the confirmation goes.
        f.vm().respondToRunConfirmation(true);
        // The waiting request resumes and hands its result to the callback, which may need the
        // event loop, so the check retries.
        QTRY_COMPARE(answer, std::optional(true));
        QCOMPARE(names(root.presentOverlays()), (QStringList{"searchPalette", "settings", "renameChat", "newProject"}));
        // The order differs from the stack's on purpose: the palette at the back goes before the
        // settings in front of it, so dismissing works by name and not by position.
        for (const char *overlay : {"newProject", "renameChat", "searchPalette", "settings"})
            root.dismiss(overlay);
        QVERIFY(root.presentOverlays().isEmpty());
    }

    void desktopAnswersReachTheGate_data()
    {
        QTest::addColumn<QString>("decision");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("approvedForTheChat");
        // "allowOnce" and "allowAll" both let this call through. The third column tells them
        // apart: only the second leaves an approval behind for the chat.
        QTest::newRow("allow once") << "allowOnce" << true << false;
        QTest::newRow("allow for the chat") << "allowAll" << true << true;
        QTest::newRow("deny") << "deny" << false << false;
    }

    void desktopAnswersReachTheGate()
    {
        QFETCH(QString, decision);
        QFETCH(bool, allowed);
        QFETCH(bool, approvedForTheChat);
        SwitchOff off;
        ChatStoreFixture f;
        RootViewModel root(f.vm());
        // A fresh id has no earlier approval, so the gate has to ask. No chat with this id needs
        // to exist.
        const QUuid chat = QUuid::createUuid();
        std::optional<bool> answer;
        QCoro::connect(f.vm().confirmationGates().confirmDesktopCallIfNeeded(DesktopTool::open_url, {{"url", "https://example.org"}}, chat),
                       &root, [&](bool result) { answer = result; });
        QCOMPARE(names(root.presentOverlays()), QStringList{"desktopCallConfirmation"});
        root.respondToDesktopCall(decision);
        QTRY_COMPARE(answer, std::optional(allowed));
        QVERIFY(root.presentOverlays().isEmpty());
        QCOMPARE(f.vm().confirmationGates().approvals().contains(ApprovedConversations::Kind::desktop, chat),
                 approvedForTheChat);
    }

    void settingsOpenAtTheLastRequestedPage()
    {
        ChatStoreFixture f;
        RootViewModel root(f.vm());
        QCOMPARE(root.settingsInitialPage(), "general");
        root.openSettings("tavo"); // the chat screen's provider settings
        QVERIFY(root.showingSettings());
        QCOMPARE(root.settingsInitialPage(), "tavo");
        // Closing the dialog keeps the requested page, which the next check relies on.
        root.dismiss("settings");
        root.setShowingSettings(true); // the sidebar's settings row leaves the request alone
        QCOMPARE(root.settingsInitialPage(), "tavo");
        root.dismiss("settings");
        root.openSettings(); // a request naming no page
        QCOMPARE(root.settingsInitialPage(), "general");
    }

    void chatDialogsCarryOutTheirAnswers()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        // The title comes from the sent text, so this chat is called "first". Starting a new chat
        // before the second message keeps the two apart and leaves "second" open.
        send(vm, "first");
        const QUuid first = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "second");
        RootViewModel root(vm);

        root.requestConversationRename(first);
        QCOMPARE(root.conversationPendingRename().toMap().value("title"), "first");
        root.dismiss("renameChat"); // closing without confirming changes nothing
        QCOMPARE(root.conversationPendingRename(), QVariant());
        QCOMPARE(find(vm.conversations(), first)->title, "first");

        // Dismissing dropped the pending record, so the rename has to be requested again before it
        // can be confirmed.
        root.requestConversationRename(first);
        // The spaces around the name are trimmed before it is stored.
        root.confirmConversationRename("  renamed  ");
        QCOMPARE(find(vm.conversations(), first)->title, "renamed");
        QVERIFY(root.presentOverlays().isEmpty());

        root.requestConversationDeletion(first);
        QCOMPARE(idOf(root.conversationPendingDeletion()), first);
        root.confirmConversationDeletion();
        QVERIFY(!find(vm.conversations(), first));
        QVERIFY(root.presentOverlays().isEmpty());

        // This dialog has no target record, so a plain flag shows it. Only "second" is left to
        // delete by now.
        root.setShowingDeleteAllChats(true);
        root.confirmDeleteAllChats();
        QVERIFY(vm.conversations().isEmpty());
        QVERIFY(root.presentOverlays().isEmpty());
    }

    void projectDialogsCarryOutTheirAnswers()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        RootViewModel root(vm);

        root.setShowingNewProjectDialog(true);
        root.confirmNewProject(" Garden ");
        QCOMPARE(root.page(), "project"); // the new project's page opens at once
        // The id is taken from the opened page, and later steps use it to rename and delete this
        // project.
        const QUuid garden = QUuid::fromString(root.pageProjectId());
        QCOMPARE(vm.projects().last().name, "Garden");
        QVERIFY(root.presentOverlays().isEmpty());

        root.requestProjectRename(garden);
        QCOMPARE(root.projectPendingRename().toMap().value("name"), "Garden");
        root.confirmProjectRename("Orchard");
        QCOMPARE(vm.projects().last().name, "Orchard");

        // Deleting another project leaves the page alone; deleting the shown one shows the grid.
        const Project other = vm.createProject("Other");
        // "Other" was created directly on the chat view model, which does not navigate, so
        // Garden's page is still showing.
        root.requestProjectDeletion(other.id);
        root.confirmProjectDeletion();
        QCOMPARE(root.page(), "project");
        root.requestProjectDeletion(garden);
        root.confirmProjectDeletion();
        QCOMPARE(root.selection(), "feature:Projects");
        QCOMPARE(root.page(), "projects");
        QVERIFY(root.presentOverlays().isEmpty());

        // A project page whose project went by another way shows the grid too.
        const Project kept = vm.createProject("Kept");
        root.setDestination(SidebarDestination::project(kept.id));
        QCOMPARE(root.page(), "project");
        // Attached once the project's page is open, so it counts only the fall back to the grid.
        QSignalSpy pageChanges(&root, &RootViewModel::pageChanged);
        // This goes around the root's own deletion dialog, so the root has to react to the chat
        // view model's change. It must do so before the call returns and announce the page once.
        vm.deleteProject(kept.id);
        QCOMPARE(root.page(), "projects");
        QCOMPARE(pageChanges.count(), 1);
    }

    void startingAChatFromTheLibraryChoosesItsModel()
    {
        ChatStoreFixture f;
        send(f.vm(), "open chat");
        RootViewModel root(f.vm());
        // Starting from another page makes the later check for "chat" prove that the call
        // navigates.
        root.setSelection("feature:Models");
        root.startChatWithModel("library-model");
        QCOMPARE(root.page(), "chat");
        QVERIFY(f.vm().messages().isEmpty());
        QCOMPARE(f.vm().conversations().size(), 1); // the open chat was saved
        QCOMPARE(f.vm().selectedModel(), "library-model");
        // The choice is written to the stored defaults as well as to the view model.
        QCOMPARE(f.defaults().value("selected_model_id").toString(), "library-model");
    }

    // Every way of leaving a chat answers its waiting confirmation with deny and leaves the window ready.
    void leavingAChatDeniesItsConfirmation_data()
    {
        QTest::addColumn<QString>("route");
        // Each name must match a branch in the test. "library" is handled by the final else, so a
        // new name without its own branch would silently run that route again.
        for (const char *route : {"new chat", "palette", "delete open chat", "delete all", "library"})
            QTest::newRow(route) << QString(route);
    }

    void leavingAChatDeniesItsConfirmation()
    {
        QFETCH(QString, route);
        SwitchOff off;
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        // Two chats are needed: "other" gives the palette somewhere to go, while "asking" stays
        // open and owns the confirmation.
        send(vm, "other");
        const QUuid other = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "asking");
        const QUuid asking = *vm.currentConversationId();
        RootViewModel root(vm);
        std::optional<bool> answer;
        QCoro::connect(vm.confirmationGates().confirmRunIfNeeded("main.py", asking), &root,
                       [&](bool allowed) { answer = allowed; });
        vm.setIsGenerating(true); // as while the send that asked runs
        QCOMPARE(names(root.presentOverlays()), QStringList{"runConfirmation"});

        if (route == "new chat") {
            root.newChat();
        } else if (route == "palette") {
            root.openConversation(other);
        } else if (route == "delete open chat") {
            root.requestConversationDeletion(asking);
            root.confirmConversationDeletion();
        } else if (route == "delete all") {
            root.setShowingDeleteAllChats(true);
            root.confirmDeleteAllChats();
        } else {
            root.startChatWithModel("m");
        }
        // Nothing in this test answers the confirmation, so the false can only come from leaving
        // the chat.
        QTRY_COMPARE(answer, std::optional(false));
        QVERIFY(root.presentOverlays().isEmpty());
        QVERIFY(!vm.isGenerating());
        // The denial must not leave an approval that would let a later run in this chat pass
        // unasked.
        QVERIFY(!vm.confirmationGates().approvals().contains(ApprovedConversations::Kind::run, asking));
    }
};
// The class declares Q_OBJECT in a source file, so the moc include below has to stay after its
// definition.
OVRI_TEST(RootViewModelTest);

#include "tst_rootviewmodel.moc"
