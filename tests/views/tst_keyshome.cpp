#include "FallbackDialogs.h"
#include "LaunchedWindow.h"
#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "app/AttachmentStore.h"
#include "app/ChatStoreFixture.h"
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/window/OvriDesktopApp.h"
#include "views/window/RootViewModel.h"

#include <QCoroTask>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Whether `focused` lies in the message field shown.
bool inMessageField(const QQuickItem *focused)
{
    return focused && focused->objectName() == "messageEditor" && focused->isVisible();
}

QString describeFocus(const QQuickItem *item)
{
    if (!item)
        return "nothing";
    return QString("%1 \"%2\"").arg(item->metaObject()->className(), item->objectName());
}

} // namespace

// Every overlay of the main window, opened with the pointer and with the keys and closed each way it closes
// (Escape; Cancel, × or a click beside it; a choice made in it): the keys then are where they were before
// it opened, or with the control that opened it from the keyboard, and what is typed next lands there.
// Where that control is gone they are in the message field. The window's shortcuts act from a reply's or a
// question's selected text as from the message field.
class KeysHomeTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    QTemporaryDir files;
    std::unique_ptr<OvriDesktopApp> app;
    QQuickWindow *window = nullptr;
    RootViewModel *root = nullptr;

    QQuickItem *item(const QString &name) const { return QmlViewHarness::find(window->contentItem(), name); }

    // The first item named `name` that a user sees: shown and not faded out.
    QQuickItem *seen(const QString &name) const
    {
        for (QQuickItem *found : itemsNamed(window->contentItem(), name)) {
            bool shown = found->isVisible() && found->width() > 0;
            for (QQuickItem *holder = found; shown && holder; holder = holder->parentItem())
                shown = holder->opacity() > 0.5;
            if (shown)
                return found;
        }
        return nullptr;
    }

    // Waits for the seen item named `name` and clicks its middle with `button`.
    void click(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = seen(name)), qPrintable(name));
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window) && QmlViewHarness::middleIsShown(target));
        QTest::mouseClick(window, button, {}, QmlViewHarness::middleInScene(target).toPoint());
    }

    // Gives the seen control named `name` the keys as Tab would, and presses `key` on it.
    QQuickItem *press(const QString &name, Qt::Key key = Qt::Key_Space, Qt::KeyboardModifiers modifiers = {})
    {
        QQuickItem *target = nullptr;
        [&] { QTRY_VERIFY2((target = seen(name)), qPrintable(name)); }();
        if (!target)
            return nullptr;
        target->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, key, modifiers);
        return target;
    }

    // Presses Tab until the control named `name` has the keys, at most `presses` times.
    bool tabTo(const QString &name, int presses = 20)
    {
        for (int press = 0; press < presses; ++press) {
            if (window->activeFocusItem() && window->activeFocusItem()->objectName() == name)
                return true;
            QTest::keyClick(window, Qt::Key_Tab);
        }
        return window->activeFocusItem() && window->activeFocusItem()->objectName() == name;
    }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    // The file dialog that shows, pointed at this test's folder.
    void showFilesInDialog()
    {
        QTRY_VERIFY(window->contentItem() && FallbackDialogs::findShown(window->contentItem(), [](QQuickItem *item) {
                        return item->objectName() == "fileDialogListView";
                    }));
        // Qt's own dialog that shows, a child of the window whoever made the dialog.
        for (QObject *dialog : window->children()) {
            if (dialog->inherits("QQuickFileDialogImpl") && dialog->property("visible").toBool())
                dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));
        }
    }

    QQuickItem *dialogButton(const QString &text) const
    {
        return FallbackDialogs::findShown(window->contentItem(), [&](QQuickItem *item) {
            return item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
        });
    }

    void doubleClickFile(const QString &fileName)
    {
        QQuickItem *entry = nullptr;
        const auto findEntry = [&] {
            return FallbackDialogs::findShown(window->contentItem(), [&](QQuickItem *item) {
                return item->objectName().contains("DialogDelegate") && item->property("fileName").toString() == fileName;
            });
        };
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window) && (entry = findEntry()));
        QTest::mouseDClick(window, Qt::LeftButton, {}, QmlViewHarness::middleInScene(findEntry()).toPoint());
    }

    bool fileDialogShown() const
    {
        return FallbackDialogs::findShown(window->contentItem(),
                                          [](QQuickItem *item) { return item->objectName() == "fileDialogListView"; });
    }

private slots:
    void initTestCase()
    {
        QFile kept(files.filePath("kept.png"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
    }

    void init()
    {
        app = std::make_unique<OvriDesktopApp>();
        QVERIFY((window = launchActiveWindow(*app)));
        QTRY_VERIFY((root = window->findChild<RootViewModel *>()));
        ChatViewModel &chat = *root->chat();
        chat.waitForConversationsLoaded();
        chat.startNewChat();
        send(chat, "Trip plans");
        chat.startNewChat();
        for (int i = 0; i < 3; ++i) {
            chat.appendMessage(userMessage(QString("Question %1").arg(i)));
            chat.appendMessage(replyMessage(QString("Answer %1\n\nwith a second paragraph").arg(i)));
        }
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        const std::optional<MessageAttachment> picture = AttachmentStore::shared().importImage(red);
        QVERIFY(picture);
        MessageAttachment named = *picture;
        named.fileName = "kept.png";
        chat.appendMessage(userMessage("Draw a red square"));
        chat.appendMessage(ChatMessage{.content = "", .isUser = false, .modelId = "model-a", .attachments = {named},
                                       .isGeneratedImage = true});
        chat.saveMessages();
        chat.setAvailableModels({{"gpt-5.5", "GPT 5.5", "text"}, {"sonnet-5", "Sonnet 5", "text"}});
        QTRY_VERIFY(item("transcript") && seen("conversationRow"));
        // The composer takes the keyboard a moment after it appears; each test starts once it has.
        QTRY_VERIFY(inMessageField(window->activeFocusItem()));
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

    void theKeysComeBackWhereverAnOverlayWent_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<bool>("byKeys"); // opened from the keyboard, else with the pointer
        QTest::addColumn<QString>("closing"); // "Escape", "cancel" (Cancel, × or a click beside it) or "choice"
        QTest::addColumn<bool>("toOpener"); // the keys go to the control that opened it, else to the message field

        const auto row = [](const char *overlay, bool byKeys, const char *closing, bool toOpener) {
            QTest::addRow("%s, %s, %s", overlay, byKeys ? "keys" : "pointer", closing)
                << QString(overlay) << byKeys << QString(closing) << toOpener;
        };
        // A dialog or sheet opened with the pointer gives the keys back to its opener when a key closes it,
        // and leaves them where they were when the pointer does; a popup or menu the pointer opened leaves
        // them where they were however it is answered. Opened from the keyboard, each returns them to its
        // opener.
        for (const char *closing : {"Escape", "cancel"}) {
            const bool byKey = QByteArray(closing) == "Escape";
            row("settings", false, closing, byKey);
            row("settings", true, closing, true);
            row("share sheet", false, closing, byKey);
            row("share sheet", true, closing, true);
            row("search palette", true, closing, false); // Ctrl+K in the message field
            row("settings from the search palette", true, closing, false);
            row("settings from the search palette", false, closing, false);
            row("model picker", false, closing, false);
            row("model picker", true, closing, true);
            row("\"+\" menu", false, closing, false);
            row("\"+\" menu", true, closing, true);
            row("rename from a chat's menu", false, closing, false);
            row("rename from a chat's menu", true, closing, true);
            row("delete from a chat's menu", false, closing, false);
            row("delete from a chat's menu", true, closing, true);
            row("add photos & files", false, closing, false);
            row("add photos & files", true, closing, true);
            row("replace question of save image as", false, closing, false);
            row("replace question of save image as", true, closing, true);
        }
        row("search palette", true, "choice", false); // a new chat, with its own message field
        row("model picker", false, "choice", false);
        row("model picker", true, "choice", true);
        row("\"+\" menu", false, "choice", false);
        row("\"+\" menu", true, "choice", true);
        row("rename from a chat's menu", false, "choice", false);
        row("rename from a chat's menu", true, "choice", true);
        row("delete from a chat's menu", true, "choice", false); // the chat and its menu button are gone
        row("add photos & files", false, "choice", false);
        row("add photos & files", true, "choice", true);
        row("replace question of save image as", false, "choice", false);
        row("run confirmation", false, "cancel", false); // asked by the model, answered with the pointer
        row("run confirmation", false, "choice", false);
    }

    void theKeysComeBackWhereverAnOverlayWent()
    {
        QFETCH(QString, overlay);
        QFETCH(bool, byKeys);
        QFETCH(QString, closing);
        QFETCH(bool, toOpener);
        ChatViewModel &chat = *root->chat();
        AlwaysAllowStore::shared().setEnabled(false);
        const auto restore = qScopeGuard([] { AlwaysAllowStore::shared().setEnabled(true); });
        type("Hello ");
        QTRY_COMPARE(chat.inputText(), QString("Hello "));
        const std::optional<QUuid> openChat = chat.currentConversationId();

        // Opens the overlay; `shown` then tells whether it is open.
        QPointer<QQuickItem> opener;
        std::function<bool()> shown;
        const auto open = [&](const QString &name, const QString &inside) {
            opener = byKeys ? press(name) : seen(name);
            if (!byKeys)
                click(name);
            shown = [this, inside] { return seen(inside) != nullptr; };
        };
        // The row of the chat that is not open: its menu button.
        const auto openChatMenu = [&](const QString &entry) {
            open("conversationMenuButton", entry);
            QTRY_VERIFY(shown());
            if (byKeys) {
                QVERIFY2(tabTo(entry), qPrintable(describeFocus(window->activeFocusItem())));
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                click(entry);
            }
        };
        if (overlay == "settings") {
            open("settingsRow", "settingsCard");
        } else if (overlay == "share sheet") {
            open("shareButton", "shareTitle");
        } else if (overlay == "search palette" || overlay == "settings from the search palette") {
            QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
            shown = [this] { return seen("paletteSearchField") != nullptr; };
            if (overlay != "search palette") {
                QTRY_VERIFY(shown());
                type("appearance");
                QQuickItem *appearance = nullptr;
                QTRY_VERIFY((appearance = drawnText(window->contentItem(), "Appearance")));
                if (byKeys) {
                    QTest::keyClick(window, Qt::Key_Down);
                    QTest::keyClick(window, Qt::Key_Return);
                } else {
                    QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window));
                    QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::middleInScene(appearance).toPoint());
                }
                shown = [this] { return seen("settingsCard") != nullptr; };
                QTRY_COMPARE(item("settingsPageTitle")->property("text").toString(), QString("Appearance"));
            }
        } else if (overlay == "model picker") {
            open("modelPickerButton", "modelSearchField");
        } else if (overlay == "\"+\" menu") {
            open("composerPlusButton", "menuThinking");
        } else if (overlay == "rename from a chat's menu") {
            openChatMenu("renameMenuItem");
            shown = [this] { return seen("nameField") != nullptr; };
        } else if (overlay == "delete from a chat's menu") {
            openChatMenu("deleteMenuItem");
            shown = [this] { return seen("confirmButton") != nullptr; };
        } else if (overlay == "add photos & files") {
            open("composerPlusButton", "menuAddFiles");
            QTRY_VERIFY(shown());
            if (byKeys) {
                QVERIFY2(tabTo("menuAddFiles"), qPrintable(describeFocus(window->activeFocusItem())));
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                click("menuAddFiles");
            }
            shown = [this] { return fileDialogShown(); };
            showFilesInDialog();
        } else if (overlay == "replace question of save image as") {
            if (byKeys) {
                opener = press("generatedPicture", Qt::Key_Menu);
                QTRY_VERIFY(seen("saveImageAsItem") && seen("saveImageAsItem")->hasActiveFocus());
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                click("attachmentPictureShown", Qt::RightButton);
                click("saveImageAsItem");
            }
            showFilesInDialog();
            doubleClickFile("kept.png");
            shown = [this] { return seen("replacedPaths") != nullptr; };
        } else if (overlay == "run confirmation") {
            QCoro::connect(chat.confirmationGates().confirmRunIfNeeded("main.py", QUuid::createUuid()), root, [](bool) {});
            shown = [this] { return seen("allowButton") != nullptr; };
        }
        QVERIFY(shown);
        QTRY_VERIFY2(shown(), "the overlay did not open");
        QVERIFY(!inMessageField(window->activeFocusItem())); // it has the keys

        if (closing == "Escape") {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (closing == "cancel") {
            if (overlay.startsWith("settings"))
                click("settingsCloseButton");
            else if (overlay == "share sheet")
                click("shareCloseButton");
            else if (overlay == "search palette" || overlay.endsWith("menu") || overlay == "model picker")
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() - 8, window->height() / 2));
            else if (overlay == "add photos & files")
                QTest::mouseClick(window, Qt::LeftButton, {}, QmlViewHarness::middleInScene(dialogButton("Cancel")).toPoint());
            else if (overlay == "run confirmation")
                click("denyButton");
            else
                click("cancelButton");
        } else if (overlay == "search palette") {
            QTest::keyClick(window, Qt::Key_Return); // "New chat"
        } else if (overlay == "model picker") {
            // The rows come once the models the opening asked for are listed.
            QTRY_VERIFY(seen("modelRowButton"));
            if (byKeys) {
                for (int press = 0; press < 10 && window->activeFocusItem()->objectName() != "modelRowButton"; ++press)
                    QTest::keyClick(window, Qt::Key_Down);
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                click("modelRowButton");
            }
        } else if (overlay == "\"+\" menu") {
            if (byKeys) {
                QVERIFY(tabTo("menuThinking"));
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                click("menuThinking");
            }
        } else if (overlay == "rename from a chat's menu") {
            type(" again");
            QTest::keyClick(window, Qt::Key_Return);
        } else if (overlay == "delete from a chat's menu") {
            click("confirmButton");
        } else if (overlay == "add photos & files") {
            doubleClickFile("kept.png");
        } else if (overlay == "replace question of save image as") {
            click("confirmButton");
        } else if (overlay == "run confirmation") {
            click("allowButton");
        }
        QTRY_VERIFY2(!shown(), "the overlay did not close");
        QVERIFY(!fileDialogShown());

        // Where the keys are, and what is typed next.
        if (toOpener) {
            QVERIFY(opener);
            QTRY_COMPARE(window->activeFocusItem(), opener.get());
            return;
        }
        QTRY_VERIFY2(inMessageField(window->activeFocusItem()), qPrintable(describeFocus(window->activeFocusItem())));
        // The draft stays in its chat; another chat opened or started has an empty composer.
        const QString draft = chat.inputText();
        if (chat.currentConversationId() == openChat)
            QCOMPARE(draft, QString("Hello "));
        type("there friend");
        QTRY_COMPARE(chat.inputText(), draft + "there friend");
    }

    void theWindowsShortcutsActFromSelectedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeyCombination>("shortcut");
        for (const char *text : {"reply", "question"}) {
            QTest::addRow("%s, Ctrl+N", text) << QString(text) << QKeyCombination(Qt::ControlModifier, Qt::Key_N);
            QTest::addRow("%s, Ctrl+K", text) << QString(text) << QKeyCombination(Qt::ControlModifier, Qt::Key_K);
        }
    }

    // Text of a reply or a question selected with the pointer has the keys (Ctrl+C copies it); the window's
    // shortcuts act from there as from the message field: a new chat, the search palette.
    void theWindowsShortcutsActFromSelectedText()
    {
        QFETCH(QString, text);
        QFETCH(QKeyCombination, shortcut);
        ChatViewModel &chat = *root->chat();
        const bool reply = text == "reply";
        // The row of prose, or the question's bubble, that shows the text.
        const auto holding = [&]() -> QQuickItem * {
            for (QQuickItem *row : visibleItemsNamed(window->contentItem(), reply ? "markdownParagraph" : "userMessage")) {
                if (reply && row->property("plainText").toString() == "Answer 2")
                    return row;
                if (!reply && row->property("content").toString() == "Question 2")
                    return itemNamed(row, "userBubble");
            }
            return nullptr;
        };
        QQuickItem *holder = nullptr;
        QTRY_VERIFY((holder = holding()) && !QQuickTest::qIsPolishScheduled(window));
        const QString selectableName = reply ? "selectableProse" : "selectableUserText";
        const QRectF area = sceneRect(holder);
        const QPoint start(qRound(area.left()) + (reply ? 1 : 15), qRound(area.center().y()));
        QTest::mouseMove(window, start + QPoint(4, 0));
        QTest::mouseMove(window, start);
        QTRY_VERIFY(itemNamed(holder, selectableName));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, start + QPoint(40, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(40, 0));
        QQuickItem *selectable = itemNamed(holder, selectableName);
        QVERIFY(selectable);
        QTRY_VERIFY(!selectable->property("selectedText").toString().isEmpty());
        QTRY_COMPARE(window->activeFocusItem(), selectable);

        QTest::keyClick(window, shortcut.key(), shortcut.keyboardModifiers());
        if (shortcut.key() == Qt::Key_N) {
            QTRY_VERIFY(!chat.currentConversationId().has_value());
            QTRY_VERIFY(inMessageField(window->activeFocusItem()));
        } else {
            QTRY_VERIFY(root->showingSearchPalette());
            QTRY_VERIFY(seen("paletteSearchField") && seen("paletteSearchField")->hasActiveFocus());
        }
    }
};

OVRI_TEST(KeysHomeTest);
#include "tst_keyshome.moc"
