/*
 * Shows the QML composer in a window and works it as a user would, with key events and clicks,
 * then checks both the items on screen and the ChatViewModel behind them. Each test gets a new
 * fixture, view model and QmlViewHarness, while the FileChooser and the folder of test files last
 * for the whole class. Tests find items by object name through the harness, and wait with the QTRY
 * macros where the scene or the view model may need the event loop to catch up. The last test
 * shows the view for sent attachments in place of the composer.
 */
#include "QmlViewHarness.h"
#include "app/ChatModelFixture.h"
#include "app/ViewValues.h"
#include "support/TestMain.h"
#include "views/chat/composer/AttachmentThumbnailProvider.h"
#include "views/chat/composer/FileChooser.h"
#include "views/controls/ViewImageProviders.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Counts the items of this name below `root`, at any depth; `root` itself is not counted. It walks
// the visual tree, and isVisible() is false under a hidden parent, so what is counted is what can
// be shown.
int countNamed(const QQuickItem *root, const QString &name)
{
    int count = 0;
    for (const QQuickItem *child : root->childItems())
        count += (child->objectName() == name && child->isVisible()) + countNamed(child, name);
    return count;
}

// Writes a PNG of one colour and returns its path, so the call can stand as an argument. A failed
// write ends the whole test program, since the tests using it would have nothing to work on.
QString savePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (!image.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

// The composer on a real chat view model, driven with key events and clicks: the growing field, Return
// and Shift+Return, the composing rule, the send/stop button, the attachment menu, the pending chips and
// the attachments of a sent message.
class ComposerViewsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatModelFixture> fixture;
    ChatViewModel *vm = nullptr;
    std::unique_ptr<QmlViewHarness> harness;
    // Outlives the single tests, so connections made by one would still answer in the next if
    // init() did not drop them.
    FileChooser chooser;
    // Shared by all tests of the class: a name used twice, such as "gone.png", is written over by
    // the later test.
    QTemporaryDir files;
    // Looked up anew by showComposer(), since the item belongs to the scene of the current
    // harness.
    QQuickItem *composer = nullptr;

    // The view model and the chooser go in as initial values of required properties. A check that
    // fails here returns from this helper only, not from its caller.
    void showComposer()
    {
        QVERIFY(harness->show("Item {\n"
                                 "  ChatComposer { id: composer; objectName: \"composer\"; x: 24; y: 400; width: 600;"
                                 "                 viewModel: model; fileChooser: chooser }\n"
                                 "  required property QtObject model\n required property FileChooser chooser }",
                                 {{"model", QVariant::fromValue<QObject *>(vm)},
                                  {"chooser", QVariant::fromValue<QObject *>(&chooser)}}));
        composer = harness->item("composer");
        QTRY_VERIFY(editor()->hasActiveFocus()); // the pill asks for the keyboard once shown
    }

    // This and the two getters below look the item up at every call, so no pointer is kept from an
    // earlier scene.
    QQuickItem *editor() const { return harness->item("messageEditor"); }
    QQuickItem *field() const { return harness->item("messageFieldArea"); }
    QQuickItem *primary() const { return harness->item("composerPrimaryButton"); }

    // Sends one key click per character to the window, so the text lands in whichever item has the
    // focus. toLatin1() gives 0 for a character outside Latin-1: keep to plain text here.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(harness->window(), c.toLatin1());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(harness->window(), key, modifiers); }

    // Expects the menu to be closed, because the plus button toggles it. The entry is awaited
    // first as an item and then as a visible one, so that the click does not come before the menu
    // is shown.
    void openMenuAndClick(const QString &entry)
    {
        harness->click("composerPlusButton");
        QTRY_VERIFY(harness->item(entry));
        QTRY_VERIFY(harness->item(entry)->isVisible());
        harness->click(entry);
        QTRY_VERIFY(!harness->item(entry)); // every entry closes the menu
    }

private slots:
    void init()
    {
        fixture = std::make_unique<ChatModelFixture>();
        vm = &fixture->start();
        harness = std::make_unique<QmlViewHarness>();
        addViewImageProviders(harness->engine());
        harness->engine().removeImageProvider("attachment"); // this chat's own folder instead
        // The engine takes ownership of the provider, so it is not deleted here. It reads from the
        // store of this test's view model, which therefore has to outlive the engine.
        harness->engine().addImageProvider("attachment", new AttachmentThumbnailProvider(vm->attachmentStore()));
        // Drops whatever the previous test connected to the chooser. It has to come before
        // showComposer(), or it would also cut connections made while the new composer is set up.
        disconnect(&chooser, nullptr, nullptr, nullptr);
        showComposer();
    }

    // The scene and its image provider use the view model and its store, so the harness goes
    // before the fixture.
    void cleanup()
    {
        harness.reset();
        fixture.reset();
    }

    void fieldGrowsLineByLineThenScrolls()
    {
        // 46 is the height of one line and of the empty field; 220 below is the limit.
        QCOMPARE(field()->height(), 46.0);
        QVERIFY(harness->item("messageFieldPlaceholder")->isVisible());
        type("first");
        QVERIFY(!harness->item("messageFieldPlaceholder")->isVisible());
        qreal last = 46;
        for (int line = 2; line <= 12; ++line) {
            press(Qt::Key_Return, Qt::ShiftModifier);
            type(QStringLiteral("line %1").arg(line));
            // Every new line must make the field taller until it reaches 220, from where the
            // height may stay the same.
            QTRY_VERIFY(field()->height() > last || field()->height() == 220);
            last = field()->height();
        }
        QCOMPARE(vm->inputText().count('\n'), 11);
        QTRY_COMPARE(field()->height(), 220.0);
        // The text goes on below the field, scrolled so the cursor stays in sight.
        QQuickItem *scroller = editor()->parentItem()->parentItem();
        // The content is taller than the view, and a contentY above 0 shows that it has really
        // been scrolled.
        QVERIFY(scroller->property("contentHeight").toReal() > scroller->height());
        QVERIFY(scroller->property("contentY").toReal() > 0);

        // Text cleared from outside empties the editor and the field is one line again, at once.
        vm->setInputText(QString());
        // Compared without waiting, as is the height: both must be right by the time
        // setInputText() returns.
        QCOMPARE(editor()->property("text").toString(), QString());
        QCOMPARE(field()->height(), 46.0);
    }

    void returnSendsAndEnterToo_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void returnSendsAndEnterToo()
    {
        QFETCH(int, key);
        type("Hello");
        press(Qt::Key(key));
        // No model is set up: the send pipeline says so in the chat, which shows the send was made.
        QTRY_COMPARE(vm->messages().size(), 1);
        QVERIFY(vm->messages().first().isError);
        // The text stays in the field when the send is answered by an error.
        QCOMPARE(vm->inputText(), QStringLiteral("Hello"));
    }

    void returnWithOnlySpacesOrWhileGeneratingSendsNothing()
    {
        type("   ");
        // Leaves three spaces and a line break in the field, which still counts as nothing to
        // send.
        press(Qt::Key_Return, Qt::ShiftModifier);
        press(Qt::Key_Return);
        QVERIFY(!primary()->isEnabled());
        QCOMPARE(primary()->property("opacity").toReal(), 1.0); // the fill fades, not the button
        vm->setInputText("a question");
        vm->setIsGenerating(true);
        // There is text to send this time, so it is the generating flag alone that holds Return
        // back.
        press(Qt::Key_Return);
        QCOMPARE(vm->inputText(), QStringLiteral("a question"));
        QVERIFY(vm->messages().isEmpty());
    }

    void returnDuringCompositionCommitsItAndSendsNothing()
    {
        // An input method cannot be driven here; the editor is put into composition by its event.
        type("Hello ");
        // "kon" is only preedit text: the editor displays it, but it is not yet part of its text.
        // Hence "Hello " must become "Hello kon" through the Return below.
        QInputMethodEvent composing(QStringLiteral("kon"), {});
        QCoreApplication::sendEvent(editor(), &composing);
        QVERIFY(editor()->property("inputMethodComposing").toBool());
        press(Qt::Key_Return);
        QTRY_COMPARE(vm->inputText(), QStringLiteral("Hello kon"));
        // The same Return must not both commit and send.
        QVERIFY(vm->messages().isEmpty());
        QVERIFY(!editor()->property("inputMethodComposing").toBool());
    }

    void primaryButtonSendsOrStops()
    {
        QVERIFY(!primary()->isEnabled());
        QCOMPARE(primary()->property("stops").toBool(), false);
        type("x");
        QTRY_VERIFY(primary()->isEnabled());
        vm->setIsGenerating(true);
        // Still enabled, but for another reason: before the flag it was the text "x" that allowed
        // sending, now it is the generation that can be stopped.
        QVERIFY(primary()->isEnabled());
        QCOMPARE(primary()->property("stops").toBool(), true);
        harness->click("composerPrimaryButton");
        QCOMPARE(vm->inputText(), QStringLiteral("x")); // stopping sends nothing
        // The flag was raised by hand with no reply under way; lowering it makes the same button
        // send again.
        vm->setIsGenerating(false);
        harness->click("composerPrimaryButton");
        QTRY_COMPARE(vm->messages().size(), 1);
    }

    void focusIsTakenOnlyWhenAskedAndTheFlagFollowsIt()
    {
        QCOMPARE(composer->property("isFocused").toBool(), true);
        // Another field takes the keyboard: the flag turns false, and changes of the text (a redraw of
        // the field) leave the keyboard where it is.
        QQmlComponent other(&harness->engine());
        other.setData("import QtQuick\nTextInput { width: 100; height: 20 }", QUrl());
        // Owned by this test. setParentItem() below only places it in the window, which it needs
        // to take the focus, and does not pass on ownership.
        std::unique_ptr<QQuickItem> input(qobject_cast<QQuickItem *>(other.create()));
        input->setParentItem(harness->window()->contentItem());
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        QCOMPARE(composer->property("isFocused").toBool(), false);
        vm->setInputText("typed elsewhere");
        vm->setPendingAttachments({});
        QVERIFY(input->hasActiveFocus());
        // A click on the field's margin asks for the keyboard again.
        const QPoint margin = field()->mapToScene({1, 1}).toPoint();
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, margin);
        QTRY_VERIFY(editor()->hasActiveFocus());
        QCOMPARE(composer->property("isFocused").toBool(), true);
    }

    // Pairs the object name of a menu entry with the notice it must show. The notice may use other
    // words than the row's label: "Thinking" gives "Extended thinking".
    void comingSoonEntriesShowTheirNotice_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("notice");
        QTest::newRow("Create image") << "menuCreateImage" << "Image generation is coming to Ovri soon.";
        QTest::newRow("Thinking") << "menuThinking" << "Extended thinking is coming to Ovri soon.";
        QTest::newRow("Deep research") << "menuDeepResearch" << "Deep research is coming to Ovri soon.";
        QTest::newRow("Shopping research") << "menuShoppingResearch" << "Shopping research is coming to Ovri soon.";
        QTest::newRow("More") << "menuMore" << "More tools is coming to Ovri soon.";
    }

    void comingSoonEntriesShowTheirNotice()
    {
        QFETCH(QString, entry);
        QFETCH(QString, notice);
        QVERIFY(!harness->item("composerNotice")->isVisible());
        openMenuAndClick(entry);
        QCOMPARE(vm->composerNotice(), notice);
        QVERIFY(harness->item("composerNotice")->isVisible());
        // The entry must do nothing beyond its notice, so nothing may be attached.
        QVERIFY(vm->pendingAttachments().isEmpty());
        // Another one replaces it.
        openMenuAndClick("menuThinking");
        QCOMPARE(vm->composerNotice(), QStringLiteral("Extended thinking is coming to Ovri soon."));
    }

    void theMenuHasItsSevenEntriesAndThePlusButtonWorksWhileGenerating()
    {
        vm->setIsGenerating(true);
        harness->click("composerPlusButton");
        for (const char *entry : {"menuAddFiles", "menuPasteImage", "menuCreateImage", "menuThinking",
                                  "menuDeepResearch", "menuShoppingResearch", "menuMore"}) {
            // The first entry may need a moment to appear after the click; the message names the
            // one that is missing.
            QTRY_VERIFY2(harness->item(entry), entry);
            QCOMPARE(harness->item(entry)->width(), 260.0);
        }
        harness->click("composerPlusButton"); // toggles it closed
        QTRY_VERIFY(!harness->item("menuAddFiles"));
    }

    // Opened from the keys, the menu starts at its first entry and the arrows move round it; screen readers
    // hear its entries in a menu.
    void theMenuOpenedFromTheKeysMovesWithTheArrows()
    {
        QAccessible::setActive(true);
        // Accessibility is a setting of the whole program. The guard turns it off again even when
        // a failed check returns early.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQuickWindow *window = harness->window();
        // The Tab reason marks the focus as coming from the keyboard, as if the user had tabbed to
        // the button; Space then opens the menu.
        harness->item("composerPlusButton")->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QTRY_VERIFY(harness->item("menuAddFiles"));
        QTRY_COMPARE(window->activeFocusItem(), harness->item("menuAddFiles"));
        QVERIFY(harness->item("menuAddFiles")->property("visualFocus").toBool());
        press(Qt::Key_Down);
        QCOMPARE(window->activeFocusItem(), harness->item("menuPasteImage"));
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        // The first Up goes back from the second entry to the first, and the second Up wraps round
        // to the last.
        QCOMPARE(window->activeFocusItem(), harness->item("menuMore"));
        QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(harness->item("menuMore"));
        // The entry's accessible parent must be the menu itself, with its role and name, so that a
        // screen reader can announce where the user is.
        QCOMPARE(entry->parent()->role(), QAccessible::PopupMenu);
        QCOMPARE(entry->parent()->text(QAccessible::Name), QStringLiteral("Add attachments"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!harness->item("menuMore"));
        QCOMPARE(vm->composerNotice(), QStringLiteral("More tools is coming to Ovri soon."));

        // Opened with the pointer, no entry takes the keys.
        harness->click("composerPlusButton");
        QTRY_VERIFY(harness->item("menuAddFiles"));
        QVERIFY(!harness->item("menuAddFiles")->hasActiveFocus());
    }

    void addedFilesAndPastedImagesBecomeChipsRemovedOneByOne()
    {
        // "Add photos & files": the chooser answers; a picture is an image whatever the entry.
        connect(&chooser, &FileChooser::openRequested, this, [this] {
            // Stands in for the dialog: the request to open is answered at once with a picture.
            chooser.finish(QUrl::fromLocalFile(savePicture(files.filePath("holiday.png"), QSize(640, 480))));
        });
        openMenuAndClick("menuAddFiles");
        QTRY_COMPARE(vm->pendingAttachments().size(), 1);
        QCOMPARE(vm->pendingAttachments().at(0).kind, AttachmentKind::image);
        QTRY_VERIFY(harness->item("pendingAttachmentsBar"));

        // Drops only the connections received by this test object; the composer's own stay.
        // Without this, the next opening would answer with the holiday picture as well.
        disconnect(&chooser, nullptr, this, nullptr);
        connect(&chooser, &FileChooser::openRequested, this, [this] {
            QFile notes(files.filePath("notes.txt"));
            // A failure here leaves the lambda only. The chooser then gets no answer, and the
            // count of 2 below is never reached.
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("some notes");
            notes.close();
            chooser.finish(QUrl::fromLocalFile(notes.fileName()));
        });
        openMenuAndClick("menuAddFiles");
        QTRY_COMPARE(vm->pendingAttachments().size(), 2);

        // "Paste image" with nothing on the clipboard says so, and with a picture adds it.
        QGuiApplication::clipboard()->clear();
        openMenuAndClick("menuPasteImage");
        QTRY_COMPARE(vm->composerNotice(), QStringLiteral("No image found on the clipboard."));
        QImage pasted(300, 200, QImage::Format_RGB32);
        pasted.fill(Qt::magenta);
        QGuiApplication::clipboard()->setImage(pasted);
        openMenuAndClick("menuPasteImage");
        QTRY_COMPARE(vm->pendingAttachments().size(), 3);
        QCOMPARE(vm->pendingAttachments().at(2).fileName, QStringLiteral("Pasted image.png"));
        // Adding the picture also took away the notice left by the failed paste.
        QVERIFY(vm->composerNotice() == std::nullopt);

        QQuickItem *bar = harness->item("pendingAttachmentsBar");
        QTRY_COMPARE(countNamed(bar, "pendingAttachmentChip"), 3);
        // The pictures show themselves; the text file shows the document symbol.
        QTRY_COMPARE(countNamed(bar, "attachmentPictureShown"), 2);
        QCOMPARE(countNamed(bar, "attachmentFallback"), 1);

        // Removing the first leaves the other two in their order; removing all takes the strip away.
        const QList<MessageAttachment> before = vm->pendingAttachments();
        harness->click("removeAttachmentButton");
        // Several buttons bear this name, and the click must reach that of the first chip: the
        // list goes from three to the former second and third, in that order.
        QTRY_COMPARE(vm->pendingAttachments(), (QList<MessageAttachment>{before.at(1), before.at(2)}));
        harness->click("removeAttachmentButton");
        harness->click("removeAttachmentButton");
        QTRY_VERIFY(vm->pendingAttachments().isEmpty());
        QTRY_VERIFY(!harness->item("pendingAttachmentsBar"));

        // With only an attachment pending, the primary button sends.
        vm->setPendingAttachments({before.at(1)});
        QTRY_VERIFY(primary()->isEnabled());
    }

    void anImageWhoseCopyIsGoneShowsTheDocumentSymbol()
    {
        const MessageAttachment gone = vm->attachmentStore().importFile(
            savePicture(files.filePath("gone.png"), QSize(50, 50)), AttachmentKind::image);
        // Deletes the store's copy, not the source picture. The record stays valid and still says
        // it is an image, but there is nothing to draw.
        QVERIFY(QFile::remove(*vm->attachmentStore().storedFilePath(gone)));
        vm->setPendingAttachments({gone});
        QQuickItem *bar = nullptr;
        // The assignment inside the check is repeated until the strip exists, which leaves `bar`
        // set for the counts below.
        QTRY_VERIFY((bar = harness->item("pendingAttachmentsBar")));
        QTRY_COMPARE(countNamed(bar, "attachmentFallback"), 1);
        QCOMPARE(countNamed(bar, "attachmentPictureShown"), 0);
        QCOMPARE(harness->item("pendingAttachmentKind")->property("text").toString(), QStringLiteral("Image"));
    }

    void sentAttachmentsShowPicturesAtMost220By180OrFileChips()
    {
        const AttachmentStore &store = vm->attachmentStore();
        // Imports a new picture with the kind given by the caller, so that the same sort of
        // content can be stored as an image or as a file.
        const auto picture = [&](const char *name, QSize size, AttachmentKind kind) {
            return store.importFile(savePicture(files.filePath(name), size), kind);
        };
        const MessageAttachment wide = picture("wide.png", QSize(2000, 1500), AttachmentKind::image);
        const MessageAttachment tall = picture("tall.png", QSize(300, 900), AttachmentKind::image);
        // A real picture stored as a file: the kind decides, so it must get a chip and not be
        // shown.
        const MessageAttachment asFile = picture("photo as file.png", QSize(80, 60), AttachmentKind::file);
        const MessageAttachment gone = picture("gone.png", QSize(80, 60), AttachmentKind::image);
        QVERIFY(QFile::remove(*store.storedFilePath(gone)));
        QFile report(files.filePath("report.pdf"));
        QVERIFY(report.open(QIODevice::WriteOnly) && report.write("%PDF-1.4") > 0);
        report.close();
        const MessageAttachment pdf = store.importFile(report.fileName(), AttachmentKind::file);

        QQuickItem *view = harness->show("MessageAttachmentsView {}",
                                         {{"attachments", ViewValues::of(QList{wide, pdf, tall, asFile, gone})}});
        QVERIFY(view);
        // Only the wide and the tall picture are drawn. The PDF, the picture kept as a file and
        // the image whose copy is gone make the three chips.
        QTRY_COMPARE(countNamed(view, "messagePicture"), 2);
        QTRY_COMPARE(countNamed(view, "messageFileChip"), 3);
        QList<QQuickItem *> items = view->childItems();
        // Children without an object name are not attachments; dropping them makes the indices
        // follow the order of the list given above.
        items.removeIf([](QQuickItem *item) { return item->objectName().isEmpty(); });
        QCOMPARE(items.size(), 5);
        // 2000 by 1500 is limited by its width: 220 / 2000 = 0.11, and 1500 times 0.11 is 165.
        QTRY_COMPARE(items.at(0)->size(), QSizeF(220, 165));
        // 300 by 900 is limited by its height: 180 / 900 = 0.2, and 300 times 0.2 is 60.
        QTRY_COMPARE(items.at(2)->size(), QSizeF(60, 180));
        QVERIFY(items.at(1)->width() > 80); // the chip is as wide as "report.pdf" needs
        QTRY_COMPARE(items.at(1)->y(), items.at(0)->y() + items.at(0)->height() + 8); // 8 apart
        for (QQuickItem *item : items) // flush right
            QCOMPARE(item->x() + item->width(), view->width());
    }
};
OVRI_TEST(ComposerViewsTest);

#include "tst_composerviews.moc"
