#include "FallbackDialogs.h"
#include "QmlViewHarness.h"
#include "app/AttachmentStore.h"
#include "app/ChatModelFixture.h"
#include "local/LocalAIManager.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/controls/SaveLocation.h"
#include "views/controls/SystemDialogs.h"

#include <QImage>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace FallbackDialogs;

namespace {

// Every file and folder dialog built under `root`, in the window's overlay included.
QList<QObject *> dialogsUnder(QObject *root)
{
    QList<QObject *> found;
    for (QObject *object : root->findChildren<QObject *>())
        if (object->inherits("QQuickFileDialog") || object->inherits("QQuickFolderDialog"))
            found.append(object);
    return found;
}

// The title the shown dialog shows.
QString shownTitle(const QmlViewHarness &harness)
{
    const QQuickItem *label = findShown(harness.window()->contentItem(),
                                        [](QQuickItem *item) { return item->objectName() == "dialogTitleBarLabel"; });
    return label ? label->property("text").toString() : QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt's own file and folder dialogs, as a window with no platform theme shows them: each dialog of the views
// opens, shows its files and is answered; one that cannot load is never opened, and the window says why.
class FileDialogsTest : public QObject {
    Q_OBJECT
    QTemporaryDir files;

    // A generated picture in a window; its save dialog, nullptr when it has none.
    QObject *showPictureToSave(QmlViewHarness &harness)
    {
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        const std::optional<MessageAttachment> stored = AttachmentStore::shared().importImage(red);
        if (!stored || !harness.show("Item { GeneratedImageBubble { content: \"\"; attachments: [{ id: \""
                                     + stored->id.toString(QUuid::WithoutBraces).toUtf8()
                                     + "\", fileName: \"red.png\", kind: \"image\", storedFileName: \""
                                     + stored->storedFileName.toUtf8() + "\" }] } }"))
            return nullptr;
        QObject *dialog = dialogsUnder(harness.item("generatedImage")).value(0);
        // As a picture built inside a window has it.
        if (dialog)
            dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(harness.window()));
        return dialog;
    }

    // "Save Image As…" from the picture's menu; the dialog then shows this test's folder unless told not to.
    void openSaveDialog(QmlViewHarness &harness, QObject *dialog, bool inFiles = true)
    {
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = harness.item("attachmentPictureShown")) && picture->isVisible());
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(harness.window()));
        QTest::mouseClick(harness.window(), Qt::RightButton, {}, QmlViewHarness::middleInScene(picture).toPoint());
        QTRY_VERIFY(harness.item("saveImageAsItem") && harness.item("saveImageAsItem")->isVisible());
        harness.click("saveImageAsItem");
        QTRY_VERIFY(shownList(harness));
        QVERIFY(button(harness, "Save"));
        if (inFiles)
            dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));
    }

    // Opens `dialog` the way the views open every dialog, showing this test's folder.
    void openInFiles(QmlViewHarness &harness, QObject *dialog)
    {
        auto *opener = harness.engine().singletonInstance<SystemDialogs *>(qmlTypeId("Ovri", 1, 0, "SystemDialogs"));
        // As a dialog built inside a window has it.
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(harness.window()));
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));
        QVERIFY(opener->open(dialog));
        QTRY_VERIFY(shownList(harness));
    }

    // Types `name` into the shown save dialog's name field in place of what it held.
    void typeName(QmlViewHarness &harness, const QString &name)
    {
        QQuickItem *field = fileNameField(harness);
        QVERIFY(field);
        harness.click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(harness.window(), Qt::Key_A, Qt::ControlModifier);
        harness.type(name);
        QCOMPARE(field->property("text").toString(), name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(files.path()).mkdir("out"));
        for (const char *name : {"picked.png", "picked.json", "picked.gguf", "picked.txt"})
            writeFile(files.filePath(name));
    }

    // Without a module Qt's own dialog imports (a machine not set up), "Add photos & files"
    // opens nothing, the window says why, and the unsent text stays.
    void aDialogThatCannotLoadIsNeverOpenedAndTheWindowSaysWhy()
    {
        ChatModelFixture fixture;
        ChatViewModel &chat = fixture.start();
        QmlViewHarness harness;
        UnloadableFileDialog notSetUp(harness.engine());
        QVERIFY(harness.show("Item { ChatComposer { y: 400; width: 600; viewModel: model }\n"
                             "  UnopenedDialogNotice {}\n"
                             "  required property QtObject model }",
                             {{"model", QVariant::fromValue<QObject *>(&chat)}}));
        QTRY_VERIFY(harness.item("messageEditor")->hasActiveFocus());
        harness.type("keep this");

        harness.click("composerPlusButton");
        QTRY_VERIFY(harness.item("menuAddFiles") && harness.item("menuAddFiles")->isVisible());
        harness.click("menuAddFiles");
        QQuickItem *reason = nullptr;
        QTRY_VERIFY((reason = harness.item("unopenedDialogReason")) && reason->isVisible());
        QVERIFY(reason->property("text").toString().contains("module \"Qt.labs.notinstalled\" is not installed"));
        QVERIFY(!shownList(harness));
        QCOMPARE(chat.inputText(), QString("keep this"));

        harness.click("unopenedDialogOkButton");
        QTRY_VERIFY(!harness.item("unopenedDialogReason"));
        QCOMPARE(chat.inputText(), QString("keep this"));
    }

    void theComposerAttachesAFileChosenInTheDialog()
    {
        ChatModelFixture fixture;
        ChatViewModel &chat = fixture.start();
        QmlViewHarness harness;
        QVERIFY(harness.show("Item { ChatComposer { objectName: \"composer\"; y: 400; width: 600; viewModel: model }\n"
                             "  required property QtObject model }",
                             {{"model", QVariant::fromValue<QObject *>(&chat)}}));
        QTRY_VERIFY(harness.item("messageEditor")->hasActiveFocus());
        harness.type("keep this");
        auto *chooser = QQmlProperty::read(harness.item("composer"), "fileChooser").value<QObject *>();
        auto *dialog = chooser->property("dialog").value<QObject *>();
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));
        // As the composer built inside a window has it.
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(harness.window()));

        harness.click("composerPlusButton");
        QTRY_VERIFY(harness.item("menuAddFiles") && harness.item("menuAddFiles")->isVisible());
        harness.click("menuAddFiles");
        doubleClick(harness, "picked.txt");

        QTRY_COMPARE(chat.pendingAttachments().size(), 1);
        QCOMPARE(chat.pendingAttachments().first().fileName, QString("picked.txt"));
        QTRY_VERIFY(!shownList(harness));
        QCOMPARE(chat.inputText(), QString("keep this"));
    }

    void everyDialogOfTheViewsShowsAndIsAnswered_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("privacy: export and import chats") << QByteArray("PrivacySettingsView {}") << 2;
        QTest::newRow("generated image: save") << QByteArray("GeneratedImageBubble { content: \"\"; attachments: [] }")
                                               << 1;
        QTest::newRow("share sheet: export") << QByteArray("ShareChatSheet { conversationId: \"\" }") << 1;
        QTest::newRow("workspace: export") << QByteArray("ExportFlow { workspace: WorkspacePanelModel {} }") << 1;
        QTest::newRow("custom provider: logo")
            << QByteArray("CustomProviderCard { width: 600; settings: CustomProviderDetailModel {} }") << 1;
        QTest::newRow("local model: a .gguf file")
            << QByteArray("AddModelCard { width: 600; runner: LocalRunnerPageModel { backend: \"llamaCpp\" } "
                          "info: ({ addModelNote: \"\", addModelPlaceholder: \"\" }) }")
            << 1;
    }

    // Each dialog opens the way the views open them all, shows this folder's files (as its filters allow)
    // and hands what is chosen on: a file double-clicked in its list, or the folder shown.
    void everyDialogOfTheViewsShowsAndIsAnswered()
    {
        QFETCH(QByteArray, qml);
        QFETCH(int, dialogs);
        TestEnvironment env;
        // A .gguf file chosen is added to the shared runner's models; the tests after this one start without it.
        QStringList modelsBefore;
        for (const LocalModelRecord &model : LocalAIManager::shared().userModels())
            modelsBefore << model.id;
        const auto forgetAddedModels = qScopeGuard([&modelsBefore] {
            for (const LocalModelRecord &model : QList(LocalAIManager::shared().userModels()))
                if (!modelsBefore.contains(model.id))
                    LocalAIManager::shared().removeUserModel(model.id);
        });
        QmlViewHarness harness;
        QQuickItem *root = harness.show("Item { " + qml + " }");
        QVERIFY(root);
        const QList<QObject *> found = dialogsUnder(root);
        QCOMPARE(found.size(), dialogs);
        for (QObject *dialog : found) {
            QSignalSpy accepted(dialog, SIGNAL(accepted()));
            openInFiles(harness, dialog);
            if (dialog->inherits("QQuickFolderDialog")) {
                const QString accept = dialog->property("acceptLabel").toString();
                harness.click(button(harness, accept.isEmpty() ? QString("Open") : accept));
                QTRY_COMPARE(accepted.size(), 1);
                QVERIFY(!dialog->property("selectedFolder").toUrl().isEmpty());
            } else {
                QQuickItem *file = nullptr;
                QTRY_VERIFY((file = findShown(shownList(harness), [](QQuickItem *item) {
                                 return item->property("fileName").toString().startsWith("picked.");
                             })));
                const QString name = file->property("fileName").toString();
                doubleClick(harness, name);
                QTRY_COMPARE(accepted.size(), 1);
                QCOMPARE(SaveLocation::chosenFile(dialog->property("selectedFile").toUrl(), {}),
                         QUrl::fromLocalFile(files.filePath(name)));
            }
            QTRY_VERIFY(!shownList(harness));
        }
    }

    void everyDialogIsModal_data() { everyDialogOfTheViewsShowsAndIsAnswered_data(); }

    // While a dialog is open, a click on what lies behind it does nothing and leaves it open, and Escape
    // cancels it, as with every other dialog of the window.
    void everyDialogIsModal()
    {
        QFETCH(QByteArray, qml);
        TestEnvironment env;
        QmlViewHarness harness;
        QQuickItem *root = harness.show("Item { " + qml + "\n  MouseArea { objectName: \"behind\"; width: 120; height: 40 } }");
        QVERIFY(root);
        QQuickItem *behind = harness.item("behind");
        QSignalSpy clickedBehind(behind, SIGNAL(clicked(QQuickMouseEvent *)));
        for (QObject *dialog : dialogsUnder(root)) {
            QSignalSpy accepted(dialog, SIGNAL(accepted()));
            QSignalSpy rejected(dialog, SIGNAL(rejected()));
            openInFiles(harness, dialog);
            QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::middleInScene(behind).toPoint());
            QCoreApplication::processEvents();
            QCOMPARE(clickedBehind.size(), 0);
            QVERIFY(shownList(harness));

            QTest::keyClick(harness.window(), Qt::Key_Escape);
            QTRY_VERIFY(!shownList(harness));
            QCOMPARE(rejected.size(), 1);
            QCOMPARE(accepted.size(), 0);
        }
    }

    void everyDialogSaysWhatItDoes_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("privacy") << QByteArray("PrivacySettingsView {}") << QStringList{"Export all chats", "Import chats"};
        QTest::newRow("generated image") << QByteArray("GeneratedImageBubble { content: \"\"; attachments: [] }")
                                         << QStringList{"Save Image As"};
    }

    // Each dialog shows a title that says what it does.
    void everyDialogSaysWhatItDoes()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QStringList, titles);
        TestEnvironment env;
        QmlViewHarness harness;
        QQuickItem *root = harness.show("Item { " + qml + " }");
        QVERIFY(root);
        QStringList shown;
        for (QObject *dialog : dialogsUnder(root)) {
            openInFiles(harness, dialog);
            shown << shownTitle(harness);
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            QTRY_VERIFY(!shownList(harness));
        }
        shown.sort();
        QCOMPARE(shown, titles);
    }

    // The share sheet's save dialog is titled by the target that opened it.
    void theShareSheetsSaveDialogSaysWhatItExports()
    {
        TestEnvironment env;
        ChatModelFixture fixture;
        ChatViewModel &chat = fixture.start();
        const QDateTime created = QDateTime::currentDateTimeUtc();
        Conversation trip{QUuid::createUuid(), "Trip", {}, created, created};
        trip.messages = {ChatMessage{.content = "Plan a trip", .isUser = true, .timestamp = created}};
        chat.setConversations({trip});
        QmlViewHarness harness;
        QQuickItem *root = harness.show("Item { ShareChatSheet { viewModel: model; conversationId: \""
                                            + trip.id.toString(QUuid::WithoutBraces).toUtf8()
                                            + "\" }\n  required property QtObject model }",
                                        {{"model", QVariant::fromValue<QObject *>(&chat)}});
        QVERIFY(root);
        QTRY_VERIFY(harness.item("exportMarkdownTarget"));
        for (QObject *dialog : dialogsUnder(root))
            dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(harness.window()));
        for (const QString &target : {QString("Export Markdown"), QString("Export JSON")}) {
            harness.click(target == "Export JSON" ? "exportJsonTarget" : "exportMarkdownTarget");
            QTRY_VERIFY(shownList(harness));
            QCOMPARE(shownTitle(harness), target);
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            QTRY_VERIFY(!shownList(harness));
        }
    }

    void returnSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onSave");
        QTest::newRow("Return in the name field") << "typed.png" << false;
        QTest::newRow("Return on a focused Save") << "focused.png" << true;
    }

    // Return in the name field, or on Save reached with Tab, saves the picture under the name typed.
    void returnSaves()
    {
        QFETCH(QString, name);
        QFETCH(bool, onSave);
        TestEnvironment env;
        QmlViewHarness harness;
        QObject *dialog = showPictureToSave(harness);
        QVERIFY(dialog);
        openSaveDialog(harness, dialog);
        typeName(harness, name);
        if (onSave) {
            QQuickItem *save = button(harness, "Save");
            for (int tabs = 0; tabs < 12 && !save->hasActiveFocus(); ++tabs)
                QTest::keyClick(harness.window(), Qt::Key_Tab);
            QVERIFY(save->hasActiveFocus());
        }
        QTest::keyClick(harness.window(), Qt::Key_Return);
        QTRY_VERIFY(fileBytes(files.filePath(name)).startsWith("\x89PNG"));
        QTRY_VERIFY(!shownList(harness));
    }

    // Return on a name that is there asks before replacing it, as Save does.
    void returnOnAFileThatIsThereAsksFirst()
    {
        TestEnvironment env;
        const QString kept = files.filePath("kept.png");
        writeFile(kept, "kept");
        QmlViewHarness harness;
        QObject *dialog = showPictureToSave(harness);
        QVERIFY(dialog);
        openSaveDialog(harness, dialog);
        typeName(harness, "kept.png");
        QTest::keyClick(harness.window(), Qt::Key_Return);
        QTRY_VERIFY(harness.item("replacedPaths"));
        QCOMPARE(harness.item("replacedPaths")->property("text").toString(), kept);
        harness.click("cancelButton");
        QTRY_VERIFY(!harness.item("replacedPaths"));
        QCOMPARE(fileBytes(kept), QByteArray("kept"));
    }

    // "Save Image As…" in Qt's own dialog: it starts in a folder that exists and says Save; a file that is
    // there is replaced only once the user confirms it, also when it was double-clicked in the list.
    void savingAPictureAsksBeforeItReplacesAFile()
    {
        TestEnvironment env;
        const QString precious = files.filePath("precious.png");
        writeFile(precious, "precious");
        QmlViewHarness harness;
        QObject *dialog = showPictureToSave(harness);
        QVERIFY(dialog);

        // Where it starts: the pictures folder only when there is one.
        QVERIFY(!QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).exists());
        openSaveDialog(harness, dialog, false);
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(QDir::homePath()));
        harness.click(button(harness, "Cancel"));
        QTRY_VERIFY(!shownList(harness));

        // A double-click on a file that is there asks first; Cancel keeps it.
        openSaveDialog(harness, dialog);
        doubleClick(harness, "precious.png");
        QTRY_VERIFY(harness.item("replacedPaths"));
        QCOMPARE(harness.item("replacedPaths")->property("text").toString(), precious);
        harness.click("cancelButton");
        QTRY_VERIFY(!harness.item("replacedPaths"));
        QCOMPARE(fileBytes(precious), QByteArray("precious"));

        // Confirmed, it is replaced by the picture.
        openSaveDialog(harness, dialog);
        doubleClick(harness, "precious.png");
        QTRY_VERIFY(harness.item("replacedPaths"));
        harness.click("confirmButton");
        QTRY_VERIFY(fileBytes(precious).startsWith("\x89PNG"));
    }

    // A full path typed as the name is where the picture goes, also from a folder just opened in the dialog
    // (Qt's own dialog has no file selected there and would keep Save disabled).
    void savingAPictureTakesAFullPathTypedAsTheName()
    {
        TestEnvironment env;
        QmlViewHarness harness;
        QObject *dialog = showPictureToSave(harness);
        QVERIFY(dialog);
        openSaveDialog(harness, dialog);
        doubleClick(harness, "out");
        QTRY_COMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(files.filePath("out")));
        const QString typed = files.filePath("typed.png");
        typeName(harness, typed);
        harness.click(button(harness, "Save"));
        QTRY_VERIFY(fileBytes(typed).startsWith("\x89PNG"));
        QTRY_VERIFY(!shownList(harness));
    }

    // With the keyboard alone: the picture is a Tab stop, ringed when reached; the Menu key, or Shift+F10,
    // opens its menu at "Save Image As…", Return chooses it and the picture is saved.
    void aPictureIsSavedFromTheKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Menu") << Qt::Key_Menu << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F10") << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    void aPictureIsSavedFromTheKeyboard()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        TestEnvironment env;
        QmlViewHarness harness;
        QObject *dialog = showPictureToSave(harness);
        QVERIFY(dialog);
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = harness.item("generatedPicture")) && picture->isVisible() && picture->width() > 0);
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        QTRY_COMPARE(harness.window()->activeFocusItem(), picture);
        QQuickItem *ring = harness.item("focusRing");
        QVERIFY(ring && picture->isAncestorOf(ring));
        QVERIFY(ring->property("shown").toBool());

        QTest::keyClick(harness.window(), key, modifiers);
        QQuickItem *save = nullptr;
        QTRY_VERIFY((save = harness.item("saveImageAsItem")) && save->isVisible());
        QTRY_VERIFY(save->hasActiveFocus());
        QTest::keyClick(harness.window(), Qt::Key_Return);
        QTRY_VERIFY(shownList(harness));
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));
        const QString typed = files.filePath(QStringLiteral("from-keys-%1.png").arg(QTest::currentDataTag()).replace('+', '-'));
        typeName(harness, typed);
        harness.click(button(harness, "Save"));
        QTRY_VERIFY(fileBytes(typed).startsWith("\x89PNG"));
    }

    void aPictureThatCannotBeWrittenSaysWhy_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder the user may not write to") << "locked" << qt_error_string(EACCES);
        QTest::newRow("a file where the folder would be") << "picked.txt" << qt_error_string(ENOTDIR);
    }

    // Saved where it cannot be written, the picture says why below it, in the system's words.
    void aPictureThatCannotBeWrittenSaysWhy()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        TestEnvironment env;
        const QString locked = files.filePath("locked");
        QVERIFY(QDir(files.path()).mkpath("locked"));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        const auto unlock = qScopeGuard([&locked] { QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        if (folder == "locked" && QFileInfo(locked).isWritable())
            QSKIP("This user may write to any folder (root).");
        QmlViewHarness harness;
        QObject *dialog = showPictureToSave(harness);
        QVERIFY(dialog);
        openSaveDialog(harness, dialog);
        const QString target = files.filePath(folder + "/red.png");
        typeName(harness, target);
        harness.click(button(harness, "Save"));
        QQuickItem *error = nullptr;
        QTRY_VERIFY((error = harness.item("imageSaveError")) && error->isVisible());
        QCOMPARE(error->property("text").toString(), "Could not save the image: " + reason);
        QVERIFY(!QFileInfo::exists(target));
    }
};
OVRI_TEST(FileDialogsTest);

#include "tst_filedialogs.moc"
