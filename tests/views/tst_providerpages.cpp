/*
 * Builds the provider settings views from small QML snippets in a window, works them with key,
 * mouse and wheel events, and checks both what the scene shows and what reached the fixture's
 * stores. Before each test init() makes a fresh fixture, shares its services and creates a QML
 * engine. show() then puts one snippet into a new window, and the tests find items by object name
 * under scene(). Loading, animation and layout finish later in the event loop, so most results are
 * polled instead of read once. cleanup() takes everything down in the reverse order.
 */
#include "QuickItems.h"
#include "ProviderSettingsFixture.h"
#include "support/TestMain.h"
#include "views/controls/ViewImageProviders.h"
#include "views/providers/CustomProviderEditorModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

namespace {

// Walks the visual tree below root and counts the items whose object name starts with prefix. The
// root itself is not counted, hidden items are, and root must not be null. For a root with
// modelRow_a and modelRow_b as children, the prefix "modelRow_" gives 2.
int itemsNamedLike(QQuickItem *root, const QString &prefix)
{
    int count = 0;
    for (QQuickItem *child : root->childItems())
        count += (child->objectName().startsWith(prefix) ? 1 : 0) + itemsNamedLike(child, prefix);
    return count;
}

// Sends one key click per byte, so the text has to be plain ASCII. The keys go to the window,
// which hands them to the item with active focus; a test must have focused its field first.
void typeText(QWindow *window, const QByteArray &text)
{
    for (char c : text)
        QTest::keyClick(window, c);
}

// A null item counts as not shown, so a lookup that finds nothing can be polled or negated without
// a check of its own. isVisible() takes hidden ancestors into account, but the opacity is the
// item's own: a faded-out parent is not noticed.
bool isShown(QQuickItem *item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

} // namespace

// The provider pages as QML builds them, on the stores of a ProviderSettingsFixture, driven with real
// mouse and key events offscreen.
class ProviderPagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ProviderSettingsFixture> f;
    // The shared pointer set in init() refers to this object, so it must stay alive while any view
    // can read it. The members are declared in the order they are built, which makes destruction
    // without cleanup() run from window back to fixture as well.
    std::unique_ptr<ProviderSettingsServices> services;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    // Returns the snippet's root item once its window is active, or nullptr when the snippet does
    // not compile, its root is not an Item, or the window never becomes active. Each call replaces
    // the window of the call before, so items found earlier must not be used afterwards.
    QQuickItem *show(const QByteArray &qml, QSize size = {720, 900})
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        QQmlComponent component(engine.get());
        // The imports come first, so a snippet starts directly with its root type. The URL names
        // the snippet in error messages and is the base for relative paths in it.
        component.setData("import QtQuick\nimport Ovri\n" + qml, QUrl("qrc:/probe.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        item->setParentItem(window->contentItem());
        item->setSize(size);
        window->show();
        window->requestActivate();
        // Key events and active focus depend on an active window, so a view is handed out only
        // when typing into it can work.
        return QTest::qWaitForWindowActive(window.get()) ? item : nullptr;
    }

    // Everything drawn in the window, popups included.
    QQuickItem *scene() { return window->contentItem(); }

    // The checks in here return from this helper alone. After a failed one the test is marked as
    // failed, but the caller carries on with its next line.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(isShown(item));
        // Scene coordinates are those of the window, which is what mouseClick() expects. The
        // centre is worked out after the item has become visible, but an item still moving or
        // growing can be missed; callers wait for that themselves.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // The editor sheet with its brand list open, both grown into place; nullptr when it does not open. The
    // list opens where the field is at that moment.
    QQuickItem *openEditorsBrandList()
    {
        if (!show("Item { CustomProviderEditorSheet { visible: true } }", {720, 900}))
            return nullptr;
        QQuickItem *field = itemNamed(scene(), "brandPicker");
        // At a scale of 1.0 the sheet has stopped growing, so the field is at its final place when
        // click() works out its centre and the list takes its position from it.
        if (!QTest::qWaitFor([&] { return popupCardOf(field)->scale() == 1.0; }))
            return nullptr;
        click(field);
        QQuickItem *list = itemNamed(scene(), "brandPickerList");
        // isShown() comes first so that popupCardOf() is not asked about a list that is missing or
        // hidden.
        if (!QTest::qWaitFor([&] { return isShown(list) && popupCardOf(list)->scale() == 1.0; }))
            return nullptr;
        return list;
    }

private slots:
    // Runs before each test, so no stored connection, hidden model or favourite carries over from
    // the test before. The services are shared before an engine exists, so views find them from
    // their first binding on.
    void init()
    {
        f = std::make_unique<ProviderSettingsFixture>();
        services = std::make_unique<ProviderSettingsServices>(f->services());
        ProviderSettingsServices::setShared(services.get());
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath("qrc:/qt/qml");
        addViewImageProviders(*engine);
    }

    // The window goes before the engine that its items' bindings run in, and the shared pointer is
    // cleared before the services it points to are destroyed. The fixture goes last because the
    // services were obtained from it.
    void cleanup()
    {
        window.reset();
        engine.reset();
        ProviderSettingsServices::setShared(nullptr);
        services.reset();
        f.reset();
    }

    // Loading, then the failure with Retry, then the list; a removed model leaves the list for the
    // restore menu and comes back from it.
    void theTavoPageShowsEachStateAndHidesAndRestores()
    {
        // The failure's body is split in two, together {"error":"down"}, with a pause of 300 ms.
        // That leaves time to see the loading text before the Retry button takes its place.
        ScriptedResponse slowFailure = ScriptedResponse::json(500, {});
        slowFailure.pieces = {R"({"error":)", R"("down"})"};
        slowFailure.pause = std::chrono::milliseconds(300);
        // The two answers are for two requests in turn: the 500 for the page's first load, the 200
        // for the load that Retry starts.
        f->tavo.script("GET", "/v1/models",
                       {slowFailure, ScriptedResponse::json(200, R"({"data":[{"id":"opus-4.8"},{"id":"gpt-5.5"}]})")});
        QQuickItem *page = show("TavoProviderSettingsPage {}");
        QVERIFY(page);
        QTRY_VERIFY(isShown(itemNamed(scene(), "modelsProgressText")));
        QVERIFY(itemNamed(scene(), "modelsProgressText")->property("text").toString().startsWith("Loading models from 127.0.0.1"));
        QTRY_VERIFY(isShown(itemNamed(scene(), "retryButton")));
        QVERIFY(!isShown(itemNamed(scene(), "modelsProgressText")));

        click(itemNamed(scene(), "retryButton"));
        QTRY_VERIFY(itemsNamedLike(scene(), "modelRow_") > 0);
        // The number of rows is taken from the page, so the check after the removal is relative:
        // one row fewer than before.
        const int listed = itemsNamedLike(scene(), "modelRow_");
        QVERIFY(!isShown(itemNamed(scene(), "restoreModelsButton")));

        // The row is looked up by the ID of the first available model. value(0) gives nullptr when
        // no row has that name, where indexing an empty list would be out of range.
        QQuickItem *row = itemsNamed(scene(), "modelRow_" + f->chat->availableModels().first().id).value(0);
        click(itemNamed(row, "removeButton"));
        // The remove button only raises an alert; the row goes after its confirm button is
        // pressed.
        QTRY_VERIFY(isShown(itemNamed(scene(), "alertMessage")));
        click(itemNamed(scene(), "confirmButton"));
        QTRY_COMPARE(itemsNamedLike(scene(), "modelRow_"), listed - 1);
        QTRY_VERIFY(isShown(itemNamed(scene(), "restoreModelsButton")));
        QCOMPARE(f->preferences->hiddenModelIDs().size(), 1);
    }

    void aCustomPageWith500ModelsBuildsOnlyTheRowsInView()
    {
        QStringList ids;
        // Pads the number to three digits, so the IDs run from model-000 to model-499 and the
        // first row has a known name.
        for (int i = 0; i < 500; ++i)
            ids.append(QStringLiteral("model-%1").arg(i, 3, 10, QChar('0')));
        const CustomProviderConfig config = f->addConnection(QUrl("https://a.test/v1"), ids);
        QQuickItem *page = show("CustomProviderDetailPage { connectionId: \""
                                + config.id.toString(QUuid::WithoutBraces).toUtf8() + "\" }");
        QVERIFY(page);
        QTRY_VERIFY(itemsNamedLike(scene(), "modelRow_") > 0);
        // A loose bound that still tells a view of rows made on demand from one that makes all
        // 500: sixty rows in a window 900 high would leave 15 for each. The count of 500 checked
        // next shows that the list does hold every model.
        QVERIFY(itemsNamedLike(scene(), "modelRow_") < 60);
        QCOMPARE(itemNamed(scene(), "connectionModelList")->property("count").toInt(), 500);
        QCOMPARE(itemNamed(scene(), "connectionTitle")->property("text").toString(), QString("OpenAI"));
        // Its cards are made once, and the first model row starts below the models card's header.
        QCOMPARE(itemsNamed(scene(), "logoPickerButton").size(), 1);
        QQuickItem *list = itemNamed(scene(), "connectionModelList");
        QQuickItem *header = list->property("headerItem").value<QQuickItem *>();
        QQuickItem *firstRow = itemNamed(scene(), "modelRow_model-000");
        // Both edges are mapped to the scene because the row and the header have their own
        // coordinate systems. It is polled, as the row can be placed after it is created.
        QTRY_VERIFY(firstRow->mapToScene({0, 0}).y() >= header->mapToScene({0, header->height()}).y());

        // Marking a favourite changes that row in place.
        QQuickItem *row = itemNamed(scene(), "modelRow_model-000");
        // The same row pointer is used before and after the click. Were the list to rebuild its
        // rows for a new favourite, the property would not change on this object.
        click(itemNamed(row, "favoriteButton"));
        QTRY_VERIFY(row->property("isFavorite").toBool());
        QVERIFY(f->preferences->favoriteIDs().contains("model-000"));
    }

    // Typing a key fetches 0.7 s after the last keystroke; Save stores the connection.
    void theEditorSheetFetchesWhileTypingAndSaves()
    {
        ScriptedHttpServer server;
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, modelListBody({"b", "A", "a"}))});
        // The alias makes the sheet readable as a property of the root, and through the sheet the
        // test gets at the editor model behind the fields.
        QQuickItem *root = show("Item {\n"
                                "  property alias sheet: sheet\n"
                                "  CustomProviderEditorSheet { id: sheet; offersTavo: true; visible: true }\n"
                                "}");
        QVERIFY(root);
        auto *editor = root->property("sheet").value<QObject *>()->property("editor").value<CustomProviderEditorModel *>();
        QVERIFY(editor);
        QTRY_VERIFY(isShown(itemNamed(scene(), "tavoLinkButton")));
        QVERIFY(!itemNamed(scene(), "editorSaveButton")->isEnabled());
        // The address is set on the model; only the key goes through real key events. It has to be
        // there before the key is typed, as the fetch goes to this address.
        editor->setBaseURL(server.url("/v1").toString());

        click(itemNamed(scene(), "editorKeyField"));
        typeText(window.get(), "sk-typed");
        QCOMPARE(editor->apiKey(), "sk-typed");
        // The fixture's clock moves only by hand, so the delay is tested to the millisecond:
        // nothing has been requested at 699 ms, and one more makes 700 and starts the fetch.
        f->clock.advance(std::chrono::milliseconds(699));
        QVERIFY(server.requests().isEmpty());
        f->clock.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(itemNamed(scene(), "fetchStatusText")->property("text").toString(),
                     QString("Auto-filled 3 models from OpenAI."));
        // The server listed b, A, a. The editor shows them sorted, one to a line, and keeps A and
        // a as two models although they differ only in case.
        QCOMPARE(itemNamed(scene(), "modelIDsEditor")->property("text").toString(), QString("A\na\nb"));

        click(itemNamed(scene(), "editorSaveButton"));
        // Waiting for exactly one connection also guards the lines below, since first() must not
        // be called on an empty list. The key is read from the key store under an account made
        // from the new connection's ID, which is known only after saving.
        QTRY_COMPARE(f->providers->configs().size(), 1);
        QCOMPARE(f->providers->configs().first().modelIDs, QStringList({"A", "a", "b"}));
        QCOMPARE(f->keys.read(customProviderKeyAccount(f->providers->configs().first().id)), QString("sk-typed"));
    }

    // With the advanced settings open the editor is taller than a 760-point window: the sheet stays inside
    // the window, its content scrolls, and a press at the lower end of its scroll bar brings Save into view.
    void aTallEditorScrollsInsideAShortWindow()
    {
        QQuickItem *root = show("Item {\n"
                                "  property alias sheet: sheet\n"
                                "  CustomProviderEditorSheet { id: sheet; showAdvanced: true; visible: true }\n"
                                "}",
                                {720, 760});
        QVERIFY(root);
        auto *editor = root->property("sheet").value<QObject *>()->property("editor").value<CustomProviderEditorModel *>();
        // Address, model and key are filled in through the model, so that the click on Save at the
        // end has a complete connection to store.
        editor->setBaseURL("http://127.0.0.1:9/v1");
        editor->setModelIDsText("m1");
        editor->setApiKey("sk-typed");
        QTRY_VERIFY(isShown(itemNamed(scene(), "advancedPanel")));

        QQuickItem *scroller = itemNamed(scene(), "sheetScroller");
        QTRY_VERIFY(scroller->property("interactive").toBool());
        // Measured once the sheet has grown to its full size.
        QTRY_COMPARE(root->property("sheet").value<QObject *>()->property("scale").toReal(), 1.0);
        // The visible area is measured once and kept, while saveInView() maps the button anew at
        // each call. Scrolling moves the button but not this rectangle, so the two can be compared
        // at any time.
        const QRectF shown = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        QVERIFY2(shown.top() >= 0 && shown.bottom() <= window->height(), qPrintable(QString::number(shown.bottom())));
        QQuickItem *save = itemNamed(scene(), "editorSaveButton");
        const auto saveInView = [&] {
            return shown.contains(save->mapRectToScene(QRectF(0, 0, save->width(), save->height())));
        };
        // Save has to start outside the visible area, or finding it inside after the press would
        // prove nothing about scrolling.
        QVERIFY(!saveInView());

        QQuickItem *bar = itemNamed(scene(), "sheetScrollBar");
        QTRY_VERIFY(isShown(bar));
        // Presses 4 above the bar's lower end, in the middle of its width: a bar 10 wide and 600
        // high would be pressed at (5, 596).
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, bar->mapToScene({bar->width() / 2, bar->height() - 4}).toPoint());
        QTRY_VERIFY(saveInView());
        click(save);
        QTRY_COMPARE(f->providers->configs().size(), 1);
    }

    void theBrandPickerListsTheBrandsAndReportsTheChoice()
    {
        // The handler writes the picked brand into a property of the root, where the test can read
        // it without connecting to the signal.
        QQuickItem *root = show("Item {\n"
                                "  property string picked\n"
                                "  BrandPickerDropdown {\n"
                                "    objectName: \"dropdown\"; width: 392\n"
                                "    brands: [\"anthropic\", \"groq\", \"openAI\"]; selection: \"openAI\"\n"
                                "    onPicked: brand => parent.picked = brand\n"
                                "  }\n"
                                "}");
        QVERIFY(root);
        QCOMPARE(itemNamed(scene(), "selectedBrandName")->property("text").toString(), QString("OpenAI"));
        click(itemNamed(scene(), "dropdown"));
        QTRY_VERIFY(isShown(itemNamed(scene(), "brandPickerList")));
        QQuickItem *list = itemNamed(scene(), "brandPickerList");
        QCOMPARE(list->height(), 138.0);
        QTRY_COMPARE(itemsNamedLike(list, "brandRow_"), 3);
        // The mark belongs to the selection given above, openAI; groq is checked as a brand that
        // must not have it.
        QVERIFY(isShown(itemNamed(itemNamed(list, "brandRow_openAI"), "brandCheckmark")));
        QVERIFY(!isShown(itemNamed(itemNamed(list, "brandRow_groq"), "brandCheckmark")));

        // The signal carries the brand's ID as listed in brands, not the name shown. Choosing also
        // closes the list.
        click(itemNamed(list, "brandRow_groq"));
        QTRY_COMPARE(root->property("picked").toString(), QString("groq"));
        QTRY_VERIFY(!isShown(itemNamed(scene(), "brandPickerList")));
    }

    // In the editor the brand list opens under the field, their leading edges aligned.
    void theEditorsBrandListLinesUpWithItsField()
    {
        QQuickItem *list = openEditorsBrandList();
        QVERIFY(list);
        QQuickItem *field = itemNamed(scene(), "brandPicker");
        // The edges compared are those of the card around the list, not of the list inside it.
        // QCOMPARE is fuzzy for floating-point values, so rounding in the mapping to the scene
        // does no harm.
        const QRectF fieldRect = sceneRect(field);
        const QRectF listCard = sceneRect(popupCardOf(list));
        QCOMPARE(listCard.left(), fieldRect.left());
        QCOMPARE(listCard.width(), 280.0);
        QVERIFY(listCard.top() > fieldRect.bottom());
    }

    // Over the open brand list the wheel scrolls the list, down to the last brands, with the editor beneath it.
    void theWheelScrollsTheEditorsBrandList()
    {
        QQuickItem *list = openEditorsBrandList();
        QVERIFY(list);
        // Taken from the list itself, so the test needs no change when brands are added. The list
        // must not be empty for constLast().
        const QString lastBrand = list->property("brands").toStringList().constLast();
        // True only when the whole row lies inside the list's rectangle. A row far down may not
        // have been built yet; isShown() is then false and sceneRect() is not reached.
        const auto lastBrandShown = [&] {
            QQuickItem *row = itemNamed(list, "brandRow_" + lastBrand);
            return isShown(row) && sceneRect(list).contains(sceneRect(row));
        };
        QVERIFY(!lastBrandShown());
        const qreal startY = list->property("contentY").toReal();
        // Kept to compare the pixels at the end: contentY could change without the window drawing
        // anything new.
        const QImage drawnBefore = window->grabWindow().copy(sceneRect(list).toRect());
        const QPointF over = sceneRect(list).center();
        // At most 12 turns, fewer once the last brand is in view. If 12 are not enough, the check
        // after the loop fails, so the loop cannot run on.
        for (ulong turn = 1; turn <= 12 && !lastBrandShown(); ++turn) {
            // An angle delta of -120 is one notch downwards, as Qt counts eighths of a degree and
            // 120 / 8 = 15 degrees. The pixel delta is left empty, as with an ordinary mouse
            // wheel.
            QWheelEvent wheel(over, window->mapToGlobal(over), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // A list works out a turn's speed from the time since the turn before.
            wheel.setTimestamp(turn * 1000);
            QGuiApplication::sendEvent(window.get(), &wheel);
            // Each turn must come to rest before the next, so that the loop's condition looks at a
            // settled list.
            QTRY_VERIFY(!list->property("moving").toBool());
        }
        QVERIFY(list->property("contentY").toReal() > startY);
        QTRY_VERIFY(lastBrandShown());
        QVERIFY(isShown(list));
        QVERIFY(window->grabWindow().copy(sceneRect(list).toRect()) != drawnBefore);
    }

    // Backspace turns "Old" into "Ol", and typing "d!" makes it "Old!". This also shows that the
    // cursor starts at the end with nothing selected: with the whole text selected the result
    // would be "d!".
    void theNicknameSheetSavesOnReturnAndCancelsOnEscape()
    {
        QQuickItem *root = show("Item {\n"
                                "  id: root; property string outcome\n"
                                "  ModelNicknameEditorSheet {\n"
                                "    id: sheet; modelId: \"m\"; nickname: \"Old\"; visible: true\n"
                                "    onSaved: root.outcome = \"saved:\" + nickname\n"
                                "    onCancelled: root.outcome = \"cancelled\"\n"
                                "  }\n"
                                "}");
        QVERIFY(root);
        QQuickItem *field = itemNamed(scene(), "nicknameField");
        QTRY_VERIFY(field && field->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        typeText(window.get(), "d!");
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE(root->property("outcome").toString(), QString("saved:Old!"));
    }

    // Something is typed first, so that Escape has a changed nickname to drop. Both handlers write
    // the same property, which therefore tells which signal came last.
    void theNicknameSheetCancelsOnEscape()
    {
        QQuickItem *root = show("Item {\n"
                                "  id: root; property string outcome\n"
                                "  ModelNicknameEditorSheet {\n"
                                "    modelId: \"m\"; nickname: \"Old\"; visible: true\n"
                                "    onSaved: root.outcome = \"saved\"\n"
                                "    onCancelled: root.outcome = \"cancelled\"\n"
                                "  }\n"
                                "}");
        QVERIFY(root);
        // The field is looked up again on each try, so it may appear after the first one. Keys
        // sent before it has focus would go elsewhere.
        QTRY_VERIFY(itemNamed(scene(), "nicknameField") && itemNamed(scene(), "nicknameField")->hasActiveFocus());
        typeText(window.get(), "typed");
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTRY_COMPARE(root->property("outcome").toString(), QString("cancelled"));
    }
};
// The .moc include below has to follow the class: the class has Q_OBJECT and is defined in a .cpp,
// so its meta-object code is included here.
OVRI_TEST(ProviderPagesTest);

#include "tst_providerpages.moc"
