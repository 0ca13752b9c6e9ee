/*
 * Drives the QML views for picking and comparing models, and the model page windows, with real
 * mouse and key events. show() builds a view from a line of QML in a fresh window; the tests then
 * find items by object name and check what is drawn, focused or stored. Engine and window are new
 * for each test, but ChatViewModel, the preferences and the key store are shared by the whole
 * process, so state changed there has to be reset. Changes reach the views through the event loop,
 * which is why many checks poll.
 */
#include "OpenedUrls.h"
#include "QuickItems.h"
#include "app/ChatViewModel.h"
#include "chat/CompareSlot.h"
#include "chat/CompareViewModel.h"
#include "core/APIKeyStore.h"
#include "platform/UserDefaults.h"
#include "providers/ModelPreferencesStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/controls/ViewImageProviders.h"
#include "views/models/ModelPickerModel.h"
#include "views/window/OvriDesktopApp.h"

#include <QDesktopServices>
#include <QProcess>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

// `python3 -m http.server` on loopback, serving a folder.
class LoopbackPages {
public:
    explicit LoopbackPages(const QString &folder)
    {
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. -u turns
        // off Python's output buffering; without it the line that names the port could stay in the
        // buffer while the loop below waits.
        m_server.start("python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder});
        static const QRegularExpression announced("port (\\d+)");
        QByteArray said;
        // Output may arrive in pieces, so it is collected until the port can be read. The loop
        // also ends when nothing arrives for 30 seconds or the process is gone.
        while (!announced.match(QString::fromUtf8(said)).hasMatch() && m_server.waitForReadyRead(30000))
            said += m_server.readAll();
        // Without a match captured(1) is empty and toInt() gives 0, which isServing() reports as
        // false.
        m_port = announced.match(QString::fromUtf8(said)).captured(1).toInt();
    }
    // Waiting after the kill makes sure that the process has ended before the QProcess, and then
    // the served folder, go away.
    ~LoopbackPages()
    {
        m_server.kill();
        m_server.waitForFinished();
    }
    QUrl url(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)); }
    bool isServing() const { return m_port > 0; }

private:
    QProcess m_server;
    int m_port = 0;
};

APIModel textModel(const QString &id, const QString &name)
{
    return {id, name, QStringLiteral("text"), std::nullopt};
}

} // namespace

// Each test runs between init() and cleanup(). env is declared first, so it is set up before the
// other members and outlives them.
class ModelViewsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    // Shows a piece of QML in a new window and returns its root item. The result is null when the
    // QML does not compile, when its root is not an Item, or when the window is never exposed, so
    // callers check it before use.
    QQuickItem *show(const QByteArray &qml, QSize size)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        QQmlComponent component(engine.get());
        // The imports are put in front here, so callers pass just the object. The URL is the one
        // that errors and relative paths refer to.
        component.setData("import QtQuick\nimport Ovri\n" + qml, QUrl("qrc:/probe.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        // An item is drawn and gets events only once it has a visual parent inside a window.
        item->setParentItem(window->contentItem());
        window->show();
        // Clicks and keys sent to a window that is not exposed yet could be lost.
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return item;
    }

    // The labels of the open menu's entries, in order.
    QStringList menuLabels() const
    {
        QStringList labels;
        for (QQuickItem *label : visibleItemsNamed(window->contentItem(), "menuItemLabel"))
            labels << label->property("text").toString();
        return labels;
    }

private slots:
    // Gives each test the same three models with gpt-5.5 selected, because the shared chat keeps
    // whatever the test before it chose.
    void init()
    {
        engine = std::make_unique<QQmlEngine>();
        engine->setOutputWarningsToStandardError(false);
        // QFAIL returns from this lambda only. The test is marked as failed, but its function goes
        // on running.
        connect(engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                QFAIL(qPrintable(warning.toString())); // a view's binding that fails is a fault of the view
        });
        // The engine looks for the Ovri module under this resource path; the import that show()
        // adds needs it, so it is set before any view is made.
        engine->addImportPath("qrc:/qt/qml");
        addViewImageProviders(*engine);
        ChatViewModel &chat = ChatViewModel::shared();
        chat.setAvailableModels({textModel("gpt-5.5", "GPT 5.5"), textModel("sonnet-5", "Sonnet 5"),
                                 textModel("kimi-k2.6", "Kimi K2.6")});
        chat.selectModel("gpt-5.5");
    }

    void cleanup()
    {
        // The window goes first: its items still have bindings and contexts that belong to the
        // engine.
        window.reset();
        engine.reset();
    }

    void cleanupTestCase()
    {
        // Writes out pending settings while the test environment still exists.
        UserDefaults::shared().flush();
    }

    void pickerOpensSearchesAndChooses()
    {
        QQuickItem *button = show("ModelPickerButton { x: 200; y: 10 }", {740, 620});
        QVERIFY(button);
        QCOMPARE(itemsNamed(button, "selectedModelName").first()->property("text").toString(), QStringLiteral("GPT 5.5"));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(button));
        QTRY_VERIFY(button->property("isExpanded").toBool());
        QQuickItem *field = nullptr;
        // The field is looked up anew at each try because it may not exist until the popover
        // opens. value(0) gives null for an empty list, and the && keeps that from being used.
        QTRY_VERIFY((field = itemsNamed(window->contentItem(), "modelSearchField").value(0)) && field->hasActiveFocus());

        for (const char key : {'s', 'o', 'n'})
            QTest::keyClick(window.get(), key);
        // "son" is in just one of the three models, so the typed keys must leave the single row
        // sonnet-5.
        auto *picker = button->property("picker").value<ModelPickerModel *>();
        QCOMPARE(picker->searchText(), QStringLiteral("son"));
        QList<QQuickItem *> rows;
        QTRY_COMPARE((rows = visibleItemsNamed(window->contentItem(), "modelRow")).size(), 1);
        QCOMPARE(rows.first()->property("modelId").toString(), QStringLiteral("sonnet-5"));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(rows.first()));
        QTRY_VERIFY(!button->property("isExpanded").toBool());
        QCOMPARE(ChatViewModel::shared().selectedModel(), QStringLiteral("sonnet-5"));

        // Reopened: the search is still there, the focus in the field; the gear asks for the Tavo page.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(button));
        QTRY_VERIFY(button->property("isExpanded").toBool());
        // The pointer from the first opening is used again, so this relies on the popover keeping
        // its content alive while closed.
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("son"));
        // The signal is declared in QML and has no C++ member to point to, so the spy needs the
        // string form.
        QSignalSpy settings(button, SIGNAL(openProviderSettings(QString)));
        QQuickItem *gear = nullptr;
        QTRY_VERIFY((gear = visibleItemsNamed(window->contentItem(), "providerSettingsButton").value(0)));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(gear));
        QTRY_COMPARE(settings.size(), 1);
        QCOMPARE(settings.first().first().toString(), QStringLiteral("tavo"));
        QTRY_VERIFY(!button->property("isExpanded").toBool());
    }

    // With the keyboard alone: Return on the button opens the picker with the focus in the search field;
    // Down walks the list's controls to its end, each model in list order, and Up walks them back to the
    // field; Return chooses the focused model, and Escape closes the picker without choosing. Either way
    // the focus comes back to the button.
    void pickerIsDrivenWithTheArrowKeys()
    {
        QQuickItem *button = show("ModelPickerButton { x: 200; y: 10 }", {740, 620});
        QVERIFY(button);
        const auto focused = [&] { return window->activeFocusItem(); };
        // Focus may sit on a control inside a row, so this climbs the parents until it meets the
        // row. For the search field or a group header it returns an empty string.
        const auto focusedModel = [&] {
            for (QQuickItem *row = focused(); row; row = row->parentItem())
                if (row->objectName() == "modelRow")
                    return row->property("modelId").toString();
            return QString();
        };
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_VERIFY(button->property("isExpanded").toBool());
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = itemsNamed(window->contentItem(), "modelSearchField").value(0)) && field->hasActiveFocus());
        QTRY_COMPARE(visibleItemsNamed(window->contentItem(), "modelRow").size(), 3);

        QList<QQuickItem *> stops{field};
        QStringList models;
        // stops records each item that Down reaches, starting with the field. A press that leaves
        // the focus where it is marks the end of the list, and 20 presses are a limit in case that
        // never happens. Reaching an earlier stop again fails, so the walk must not wrap round.
        for (int press = 0; press < 20; ++press) {
            QTest::keyClick(window.get(), Qt::Key_Down);
            if (focused() == stops.last())
                break;
            QVERIFY(!stops.contains(focused()));
            stops << focused();
            // One id is added per stop inside a row. A row with two stops would put its id in
            // twice and fail the comparison with shown.
            if (!focusedModel().isEmpty())
                models << focusedModel();
        }
        QList<QQuickItem *> rows = visibleItemsNamed(window->contentItem(), "modelRow");
        // The order of items in the tree need not be their order on screen, so the rows are sorted
        // by where they are drawn.
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        QStringList shown;
        for (QQuickItem *row : rows)
            shown << row->property("modelId").toString();
        QCOMPARE(models, shown);
        // The focus is already on the last stop, so the way back starts one before it: with five
        // stops, Up must give 3, 2, 1 and 0, where 0 is the search field.
        for (qsizetype back = stops.size() - 2; back >= 0; --back) {
            QTest::keyClick(window.get(), Qt::Key_Up);
            QCOMPARE(focused(), stops.at(back));
        }

        // Stopping at the last stop too keeps this from running forever if the row is never
        // reached; the comparison below then fails.
        while (focusedModel() != "sonnet-5" && focused() != stops.last())
            QTest::keyClick(window.get(), Qt::Key_Down);
        QCOMPARE(focusedModel(), QStringLiteral("sonnet-5"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_VERIFY(!button->property("isExpanded").toBool());
        QCOMPARE(ChatViewModel::shared().selectedModel(), QStringLiteral("sonnet-5"));
        QTRY_COMPARE(focused(), button);

        QTest::keyClick(window.get(), Qt::Key_Space);
        QTRY_VERIFY(button->property("isExpanded").toBool());
        QTRY_VERIFY(field->hasActiveFocus());
        // Down first moves the focus off the field, so Escape is pressed from within the list.
        QTest::keyClick(window.get(), Qt::Key_Down);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!button->property("isExpanded").toBool());
        QCOMPARE(ChatViewModel::shared().selectedModel(), QStringLiteral("sonnet-5"));
        QTRY_COMPARE(focused(), button);
    }

    // A star clicked far down the list leaves the list where it was: the same row stays under the pointer.
    void pickerKeepsItsPlaceWhenAStarIsClicked()
    {
        QList<APIModel> many;
        // The number is padded to two digits, model-00 to model-39, so sorting the ids as text
        // agrees with their numbers.
        for (int i = 0; i < 40; ++i)
            many << textModel(QStringLiteral("model-%1").arg(i, 2, 10, QChar('0')), QStringLiteral("Model %1").arg(i));
        ChatViewModel::shared().setAvailableModels(many);
        QQuickItem *content = show("ModelPickerPopoverContent { width: 340; height: 480; picker: ModelPickerModel {} }",
                                   {340, 480});
        QVERIFY(content);
        QQuickItem *list = itemsNamed(content, "modelPickerList").first();
        // Waits until the list has laid out enough content before it is scrolled far down.
        QTRY_VERIFY(list->property("contentHeight").toReal() > 1200);
        list->setProperty("contentY", 900);
        const QPoint pointer(120, 300);
        // Finds the row by its place on screen and returns the model id, not the item, so it still
        // works if the list reuses or recreates its row items.
        const auto rowUnderPointer = [&]() -> QString {
            for (QQuickItem *row : visibleItemsNamed(content, "modelRow"))
                if (row->mapRectToScene({0, 0, row->width(), row->height()}).contains(pointer))
                    return row->property("modelId").toString();
            return {};
        };
        QTRY_VERIFY(!rowUnderPointer().isEmpty());
        const QString pointed = rowUnderPointer();
        // The pointer is moved over the row first, then the first visible star is taken. That it
        // belongs to the row is proved by the favourites check, which looks for pointed.
        QTest::mouseMove(window.get(), pointer);
        QQuickItem *star = nullptr;
        QTRY_VERIFY((star = visibleItemsNamed(content, "favoriteStarButton").value(0)));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(star));
        QTRY_VERIFY(ModelPreferencesStore::shared().favoriteIDs().contains(pointed));
        // Items are laid out in the polish step before a frame. Without this wait the comparison
        // could read positions from before the new favourite was added above.
        QVERIFY(QQuickTest::qWaitForPolish(window.get()));
        QCOMPARE(rowUnderPointer(), pointed);
        // The second click checks the removal of a row above, and also leaves the shared
        // preferences as they were.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(star));
        QTRY_VERIFY(!ModelPreferencesStore::shared().favoriteIDs().contains(pointed));
        QVERIFY(QQuickTest::qWaitForPolish(window.get()));
        QCOMPARE(rowUnderPointer(), pointed);
    }

    // Folding a provider group below the favourites, and unfolding it, leaves the list where it was: the
    // group's header stays where it is drawn, under the pointer.
    void pickerKeepsItsPlaceWhenAGroupIsFolded()
    {
        QList<APIModel> texts;
        QList<APIModel> images;
        // The images come after the text models, so with all 30 text rows folded away there are
        // still 30 rows below the header.
        for (int i = 0; i < 30; ++i) {
            texts << textModel(QStringLiteral("model-%1").arg(i, 2, 10, QChar('0')), QStringLiteral("Model %1").arg(i));
            images << APIModel{QStringLiteral("image-%1").arg(i), QStringLiteral("Image %1").arg(i),
                               QStringLiteral("image"), std::nullopt};
        }
        ChatViewModel &chat = ChatViewModel::shared();
        ModelPreferencesStore &preferences = ModelPreferencesStore::shared();
        chat.setAvailableModels(texts);
        chat.setTavoImageModels(images);
        // Eight favourites put rows above the Tavo header, so it is not at the very top when the
        // list is scrolled.
        for (int i = 0; i < 8; ++i)
            preferences.toggleFavorite(texts.at(i).id);
        const QString tavo = ModelProviderKey::tavo().storedID();
        // Runs on every way out, including the early return of a failed check, because preferences
        // and chat are shared with later tests. Favourites are toggled back; the group is toggled
        // only if still folded, as otherwise this would fold it.
        auto restore = qScopeGuard([&] {
            for (int i = 0; i < 8; ++i)
                preferences.toggleFavorite(texts.at(i).id);
            if (preferences.collapsedProviderGroupIDs().contains(tavo))
                preferences.toggleProviderGroupCollapsed(ModelProviderKey::tavo());
            chat.setTavoImageModels({});
        });

        QQuickItem *content = show("ModelPickerPopoverContent { width: 340; height: 480; picker: ModelPickerModel {} }",
                                   {340, 480});
        QVERIFY(content);
        QQuickItem *list = itemsNamed(content, "modelPickerList").first();
        QTRY_VERIFY(list->property("contentHeight").toReal() > 1500);
        list->setProperty("contentY", 200);
        QVERIFY(QQuickTest::qWaitForPolish(window.get()));
        QQuickItem *header = nullptr;
        QTRY_VERIFY((header = visibleItemsNamed(content, "providerGroupHeader").value(0)));
        QQuickItem *fold = itemsNamed(header, "providerGroupCollapseButton").first();
        // The point is fixed from here on. Both clicks use it, so the second one hits the button
        // only if the header has not moved.
        const QPoint pointer = centreOf(fold);
        // The button must be well inside the 480 high view, away from both edges, for the place
        // check to mean anything.
        QVERIFY2(pointer.y() > 100 && pointer.y() < 400, qPrintable(QString::number(pointer.y())));
        // The title of the group whose fold button is drawn under the pointer.
        const auto groupUnderPointer = [&]() -> QString {
            for (QQuickItem *shown : visibleItemsNamed(content, "providerGroupCollapseButton"))
                if (shown->mapRectToScene({0, 0, shown->width(), shown->height()}).contains(pointer))
                    return shown->parentItem()->property("title").toString();
            return {};
        };
        QCOMPARE(groupUnderPointer(), QStringLiteral("Tavo Devs"));

        // Favourites are left out because their own section goes on showing them while the group
        // is folded.
        const auto showsTavoModelsBelow = [&] { // models of the group that are no favourites
            for (QQuickItem *row : visibleItemsNamed(content, "modelRow")) {
                const QString id = row->property("modelId").toString();
                if (id.startsWith("model-") && !preferences.favoriteIDs().contains(id))
                    return true;
            }
            return false;
        };
        QVERIFY(showsTavoModelsBelow());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, pointer);
        QTRY_VERIFY(preferences.collapsedProviderGroupIDs().contains(tavo));
        // The preference changes first and the rows follow, so both are awaited before the layout
        // is checked.
        QTRY_VERIFY(!showsTavoModelsBelow());
        QVERIFY(QQuickTest::qWaitForPolish(window.get()));
        QCOMPARE(groupUnderPointer(), QStringLiteral("Tavo Devs"));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, pointer);
        QTRY_VERIFY(!preferences.collapsedProviderGroupIDs().contains(tavo));
        QVERIFY(QQuickTest::qWaitForPolish(window.get()));
        QCOMPARE(groupUnderPointer(), QStringLiteral("Tavo Devs"));
    }

    void compareColumnsFollowTheSlots()
    {
        QQuickItem *view = show("ModelCompareView { width: 1000; height: 600 }", {1000, 600});
        QVERIFY(view);
        // The view keeps its view model as a child object, so the test can fill the slots
        // directly.
        auto *vm = view->findChild<CompareViewModel *>();
        QVERIFY(vm);
        QVERIFY(itemsNamed(view, "compareEmptyState").first()->isVisible());
        vm->addSlot("gpt-5.5");
        QVERIFY(itemsNamed(view, "compareEmptyState").first()->isVisible()); // one model is not a comparison
        vm->addSlot("sonnet-5");
        QTRY_COMPARE(visibleItemsNamed(view, "compareColumn").size(), 2);
        // With two columns none can be removed, since that would leave no comparison; the buttons
        // come with the third.
        QVERIFY(visibleItemsNamed(view, "compareRemoveButton").isEmpty());
        QVERIFY(!itemsNamed(view, "runButton").first()->isEnabled()); // no prompt, no key

        vm->addSlot("kimi-k2.6");
        QTRY_COMPARE(visibleItemsNamed(view, "compareRemoveButton").size(), 3);
        // Three is the most the view takes, so the button for adding disappears.
        QVERIFY(!itemsNamed(view, "addModelButton").first()->isVisible());

        // Columns are their slots: replacing the first (with the model the second has) keeps the others.
        QQuickItem *second = visibleItemsNamed(view, "compareColumn").at(1);
        vm->setSlotModel(0, "sonnet-5");
        QTRY_COMPARE(visibleItemsNamed(view, "compareColumn").size(), 3);
        // Compares the item itself, not its content: a view that rebuilt all its columns would
        // show the same text and still fail here.
        QCOMPARE(visibleItemsNamed(view, "compareColumn").at(1), second);

        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(visibleItemsNamed(view, "compareRemoveButton").at(2)));
        // Two slots may hold the same model, so a column cannot be identified by its model id.
        QTRY_COMPARE(vm->slotModelIds(), (QStringList{"sonnet-5", "sonnet-5"}));
        QTRY_VERIFY(visibleItemsNamed(view, "compareRemoveButton").isEmpty());
        QVERIFY(itemsNamed(view, "addModelButton").first()->isVisible());
    }

    // Three finished columns in the main window's detail area: every model's whole name shows, the figures
    // going below it where they do not fit beside it, and the replies start level.
    void compareHeadersShowTheWholeModelName()
    {
        QQuickItem *view = show("ModelCompareView { width: 845; height: 600 }", {845, 600});
        QVERIFY(view);
        auto *vm = view->findChild<CompareViewModel *>();
        for (const char *id : {"gpt-5.5", "claude-sonnet-4.5", "kimi-k2.6"})
            vm->addSlot(QString::fromLatin1(id));
        // The times are passed in, so each reply takes exactly 2.1 seconds on paper and the test
        // does not have to wait.
        const auto start = CompareSlot::Clock::now();
        for (int i = 0; i < 3; ++i) {
            vm->slotAt(i)->begin(start);
            vm->slotAt(i)->append(u"A reply long enough to count some tokens.");
            vm->slotAt(i)->finish(start + std::chrono::milliseconds(2100));
        }
        QTRY_COMPARE(visibleItemsNamed(view, "compareFigures").size(), 3);
        QVERIFY(QQuickTest::qWaitForPolish(window.get()));
        // names, figures and replies are matched by index, which relies on all three lists coming
        // back in the order of the columns.
        const QList<QQuickItem *> names = visibleItemsNamed(view, "compareColumnModelName");
        QCOMPARE(names.size(), 3);
        for (QQuickItem *name : names)
            QVERIFY2(!name->property("truncated").toBool(), qPrintable(name->property("text").toString()));
        const QList<QQuickItem *> figures = visibleItemsNamed(view, "compareFigures");
        for (int i = 0; i < 3; ++i) {
            const QRectF nameRect = sceneRect(names.at(i));
            const QRectF figuresRect = sceneRect(figures.at(i));
            // Figures beside the name and figures below it are both fine; overlapping is not.
            QVERIFY(!nameRect.intersects(figuresRect));
        }
        const QList<QQuickItem *> replies = visibleItemsNamed(view, "compareReply");
        QCOMPARE(replies.size(), 3);
        // The tops are compared without tolerance, so a header that grows by a line must push the
        // replies down in all columns alike.
        QCOMPARE(sceneRect(replies.at(0)).top(), sceneRect(replies.at(1)).top());
        QCOMPARE(sceneRect(replies.at(1)).top(), sceneRect(replies.at(2)).top());
    }

    // A key saved and models listed while the screen is open reach it at once: Run turns on and off with
    // the key, and "Add Model" offers a model that arrived after the screen opened.
    void compareFollowsTheKeyAndTheModelList()
    {
        QQuickItem *view = show("ModelCompareView { width: 1000; height: 600 }", {1000, 600});
        QVERIFY(view);
        auto *vm = view->findChild<CompareViewModel *>();
        vm->addSlot("gpt-5.5");
        vm->addSlot("sonnet-5");
        vm->setPrompt("Which is faster?");
        // Two models and a prompt are already there, so the key is the one thing still keeping Run
        // disabled.
        QQuickItem *run = itemsNamed(view, "runButton").first();
        QVERIFY(!run->isEnabled());
        APIKeyStore::saveAPIKey("tavo-key", "tavodevs-api-key");
        QTRY_VERIFY(run->isEnabled());
        // Saving an empty key has to disable Run again in the view that is already open.
        APIKeyStore::saveAPIKey(QString(), "tavodevs-api-key");
        QTRY_VERIFY(!run->isEnabled());

        ChatViewModel::shared().setAvailableModels({textModel("gpt-5.5", "GPT 5.5"), textModel("sonnet-5", "Sonnet 5"),
                                                    textModel("kimi-k2.6", "Kimi K2.6"), textModel("newcomer", "Newcomer")});
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(itemsNamed(view, "addModelButton").first()));
        QStringList offered;
        QTRY_VERIFY(!(offered = menuLabels()).isEmpty());
        // Of the four listed models, the two already in slots are not offered, which leaves Kimi
        // K2.6 and the newcomer.
        QCOMPARE(offered, (QStringList{"Kimi K2.6", "Newcomer"}));
    }

    void modelPagesShowOnlyWebPagesAndSendOtherSitesOutside()
    {
        QTemporaryDir folder;
        QFile page(folder.filePath("model.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><a id=away href='http://elsewhere.invalid/card'>card</a>"
                   "<a id=here href='/model.html#more'>more</a></body></html>");
        page.close();
        // Declared after folder and so destroyed before it: the server stops before the files it
        // serves are deleted.
        LoopbackPages pages(folder.path());
        QVERIFY(pages.isServing());

        OpenedUrls opened;
        // Catches addresses sent to the browser, so the test can read them and no real browser
        // opens.
        QDesktopServices::setUrlHandler("http", &opened, "open");
        OvriDesktopApp app;
        // A file address still gets its window, but the checks below expect the fallback title and
        // a web view with no address loaded.
        app.openModelPage(QUrl("file://" + page.fileName()));
        app.openModelPage(pages.url("/model.html"));
        app.openModelPage(pages.url("/model.html")); // the same address: the same window
        QCOMPARE(app.windows().size(), 2);

        QQuickWindow *fileWindow = app.windows().at(0);
        QCOMPARE(fileWindow->title(), QStringLiteral("Model"));
        QCOMPARE(fileWindow->findChild<QQuickItem *>("modelPageWebView")->property("url").toUrl(), QUrl());
        QCOMPARE(fileWindow->minimumSize(), QSize(480, 360));

        QQuickWindow *webWindow = app.windows().at(1);
        QCOMPARE(webWindow->title(), QStringLiteral("127.0.0.1"));
        QQuickItem *web = webWindow->findChild<QQuickItem *>("modelPageWebView");
        // The engine reports the progress of 100 before the load has ended: wait for both.
        QTRY_VERIFY_WITH_TIMEOUT(web->property("loadProgress").toInt() == 100 && !web->property("loading").toBool(), 30000);

        // The script clicks the link inside the page, and this has to count as a clicked link to
        // another site. The .invalid domain is reserved and never resolves, so the result does not
        // depend on the network.
        QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, "document.getElementById('away').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(opened.urls, QList<QUrl>{QUrl("http://elsewhere.invalid/card")}, 30000);
        // The page itself must stay where it was while the link is opened outside.
        QCOMPARE(web->property("url").toUrl(), pages.url("/model.html"));
        QDesktopServices::unsetUrlHandler("http");
    }
};

OVRI_TEST(ModelViewsTest);
#include "tst_modelviews.moc"
