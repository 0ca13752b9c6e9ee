/*
 * Shows one QML dialog at a time in an offscreen window and works it with key presses and mouse
 * clicks. The harness text for a dialog is built from its type name and a map of properties, and
 * open() hands the dialog back once its entrance is over, so that no input lands on a card that is
 * still growing. Tests then attach signal spies, send input and compare how often each signal
 * came. Name dialogs, delete dialogs and confirmations differ in what Return, Escape and the
 * backdrop mean, and the cases pin those differences down.
 */
#include "QmlViewHarness.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
// A dialog of the Ovri module, open with `properties`, in an item that fills the window.
QByteArray dialogHarness(const QByteArray &type, const QVariantMap &properties)
{
    QByteArray bindings;
    // Each value is written as JSON, which QML reads as a JavaScript expression. A QJsonDocument
    // holds just an array or an object at its top, so the value is wrapped in an array and the
    // brackets are cut off again: ["Trip plans"] becomes "Trip plans". The parentheses keep a map
    // such as {"path":"main.py"} from being read as a block of statements.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        bindings += it.key().toUtf8() + ": ("
                    + QJsonDocument(QJsonArray{QJsonValue::fromVariant(it.value())}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
                    + ")\n";
    // The alias gives open() a way to reach the dialog from the root item, and `visible: true`
    // opens it as soon as it is created.
    return "Item { property alias dialog: d\n" + type + " { id: d; objectName: \"dialog\"; visible: true\n" + bindings + "} }";
}
} // namespace

// The dialogs offscreen, driven with real keys and clicks: what enables their buttons, what Return,
// Escape and the backdrop do, and what they report.
class DialogsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Declared after the environment, so it is created once that is in place and destroyed before
    // it goes.
    QmlViewHarness view;

    // Returns null when the QML doesn't load or the dialog doesn't finish opening in time, so
    // callers check the result with QVERIFY before they use it.
    QObject *open(const QByteArray &type, const QVariantMap &properties = {})
    {
        QQuickItem *root = view.show(dialogHarness(type, properties));
        if (!root)
            return nullptr;
        QObject *popup = root->property("dialog").value<QObject *>();
        // The card has grown in once its entrance is over.
        if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); }))
            return nullptr;
        return popup;
    }

    // The point 8, 8 lies in the window's top left corner. It counts as backdrop as long as no
    // card reaches that far.
    void clickBackdrop() { QTest::mouseClick(view.window(), Qt::LeftButton, {}, {8, 8}); }

private slots:
    void renameTakesAChangedTitle()
    {
        QObject *dialog = open("RenameChatDialog", {{"chatTitle", "Trip plans"}});
        QVERIFY(dialog);
        // The dialog is known here just as a QObject with signals declared in QML, so the spies
        // need the text form of the signal instead of a member pointer.
        QSignalSpy submitted(dialog, SIGNAL(submitted(QString)));
        QSignalSpy closed(dialog, SIGNAL(closed()));
        QQuickItem *field = view.item("nameField");
        QQuickItem *rename = view.item("confirmButton");
        QCOMPARE(field->property("text").toString(), "Trip plans");
        QTRY_VERIFY(field->hasActiveFocus()); // typing goes into the field at once
        QVERIFY(!rename->isEnabled());
        QCOMPARE(rename->opacity(), 0.5);

        QTest::keyClick(view.window(), Qt::Key_Return); // unchanged: nothing happens
        // The field now holds "Trip plans" with two more spaces, which the trimming takes away
        // again, so Return still has nothing to submit.
        view.type("  ");
        QTest::keyClick(view.window(), Qt::Key_Return); // the same title once trimmed
        QCOMPARE(submitted.count(), 0);
        QVERIFY(dialog->property("visible").toBool());

        // Emptied first, so the field holds just what is typed next. The signal must then carry
        // "holiday" without the spaces.
        field->setProperty("text", QString());
        view.type("  holiday ");
        QVERIFY(rename->isEnabled());
        QCOMPARE(rename->opacity(), 1.0);
        QTest::keyClick(view.window(), Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(submitted.first().first().toString(), "holiday");
        // Accepting the name also closes the dialog. The closing is waited for, since it need not
        // be over when the key press returns.
        QTRY_COMPARE(closed.count(), 1);
    }

    void nameDialogsCloseOnEscapeBackdropAndCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("backdrop") << "backdrop";
        QTest::newRow("Cancel") << "Cancel";
    }

    void nameDialogsCloseOnEscapeBackdropAndCancel()
    {
        QFETCH(QString, how);
        QObject *dialog = open("NewProjectDialog");
        QVERIFY(dialog);
        QSignalSpy submitted(dialog, SIGNAL(submitted(QString)));
        QSignalSpy closed(dialog, SIGNAL(closed()));
        QVERIFY(!view.item("confirmButton")->isEnabled()); // empty
        QTRY_VERIFY(view.item("nameField")->hasActiveFocus());
        view.type("   ");
        QVERIFY(!view.item("confirmButton")->isEnabled()); // only spaces
        QTest::keyClick(view.window(), Qt::Key_Return);
        QCOMPARE(closed.count(), 0);
        // From here the name is valid and Return would submit it. Closing without a submission
        // therefore means that the name was discarded, not that it was unfit.
        view.type("Garden");

        if (how == "Escape")
            QTest::keyClick(view.window(), Qt::Key_Escape);
        else if (how == "backdrop")
            clickBackdrop();
        else
            view.click("cancelButton");
        // All three ways must end the same: closed once and nothing submitted.
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(submitted.count(), 0);
    }

    // A delete dialog is confirmed only by its Delete button, and stays open after it until its owner
    // removes it; Escape cancels it, as Cancel does, whatever has the focus inside it.
    void deleteDialogsConfirmOnlyByTheirButtonAndEscapeCancels_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("chat") << QByteArray("DeleteChatDialog");
        QTest::newRow("all chats") << QByteArray("DeleteAllChatsDialog");
        QTest::newRow("project") << QByteArray("DeleteProjectDialog");
    }

    void deleteDialogsConfirmOnlyByTheirButtonAndEscapeCancels()
    {
        QFETCH(QByteArray, type);
        QObject *dialog = open(type);
        QVERIFY(dialog);
        QSignalSpy confirmed(dialog, SIGNAL(confirmed()));
        QSignalSpy closed(dialog, SIGNAL(closed()));
        QTest::keyClick(view.window(), Qt::Key_Return);
        QTest::keyClick(view.window(), Qt::Key_Space);
        view.click("confirmButton");
        // One confirmation after Return, Space and the click: had either key confirmed as well,
        // the count would be higher.
        QCOMPARE(confirmed.count(), 1);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(closed.count(), 0);
        // The backdrop still closes a dialog that was confirmed but not yet removed by its owner,
        // and that closing must not confirm a second time.
        clickBackdrop();
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(confirmed.count(), 1);

        // The empty name leaves the focus where the dialog puts it. Each pass opens a new dialog,
        // as Escape closes the one before.
        for (const char *focusedControl : {"", "cancelButton", "confirmButton"}) {
            dialog = open(type);
            QVERIFY(dialog);
            // The spies above watch the earlier dialog, so each new one needs its own.
            QSignalSpy confirmedNow(dialog, SIGNAL(confirmed()));
            QSignalSpy closedNow(dialog, SIGNAL(closed()));
            if (*focusedControl)
                view.item(focusedControl)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(view.window(), Qt::Key_Escape);
            QTRY_COMPARE(closedNow.count(), 1);
            QCOMPARE(confirmedNow.count(), 0);
        }
    }

    void aLongTitleWrapsInTheFixedWidthCard()
    {
        QObject *dialog = open("DeleteChatDialog", {{"chatTitle", "Trip"}});
        QVERIFY(dialog);
        // Kept as a plain number, because the next open() puts another dialog in place of this
        // one.
        const qreal oneLine = dialog->property("height").toReal();
        dialog = open("DeleteChatDialog", {{"chatTitle", QString("word ").repeated(60)}});
        QVERIFY(dialog);
        QCOMPARE(dialog->property("width").toReal(), 420.0);
        // Sixty times "word " makes 300 characters, too many for one line of a 420 wide card. The
        // card may grow only in height, and by more than 60, so the title has to take several
        // lines.
        QVERIFY2(dialog->property("height").toReal() > oneLine + 60, qPrintable(QString::number(oneLine)));
    }

    // The command box holds its text with 10 of padding on each side, not more: a one-line command sits in
    // a box as tall as its line and that padding; a long one scrolls inside a box of 140.
    void theCommandBoxIsItsTextAndItsPadding()
    {
        for (const QString &detail : {QStringLiteral("ls -la ~/Documents"), QString("echo step\n").repeated(30)}) {
            QObject *dialog = open("DesktopCallConfirmationDialog",
                                   {{"call", QVariantMap{{"summary", "Run a shell command"}, {"detail", detail}}}});
            QVERIFY(dialog);
            QQuickItem *text = view.item("confirmationText");
            // The box is the rounded panel that the text's scroll area fills.
            QQuickItem *scroll = view.item("confirmationTextScroll");
            QQuickItem *box = scroll ? scroll->parentItem() : nullptr;
            QVERIFY(text && box);
            const qreal lines = text->property("contentHeight").toReal();
            // If a line were 17 high, the box would be 37. Thirty lines with their padding go past
            // 140, so there the box stops growing and the text scrolls.
            QCOMPARE(box->height(), std::min(140.0, lines + 20));
            // Where nothing scrolls, the lower edge of the text is checked as well. It lies 10 +
            // lines down in the text item and must be 10 above the bottom of the box, which holds
            // only if the text item starts at the very top of the box and adds no further space.
            if (lines + 20 <= 140) {
                const QPointF lastLine = text->mapToItem(box, QPointF(0, 10 + lines));
                QCOMPARE(lastLine.y(), box->height() - 10);
            }
        }
    }

    // An agent's confirmation is answered by its buttons; the backdrop and Escape answer as its deny
    // button does. Return, Enter and Space answer nothing while no button has the focus.
    void confirmationsAnswerThroughTheirButtonsBackdropAndEscape_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QVariantMap>("request");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("answer");
        // The maps are the properties that open() sets on the dialog: the run dialog takes a path,
        // the other two take a call with its own fields.
        const QVariantMap run{{"path", "main.py"}};
        const QVariantMap mcp{{"call", QVariantMap{{"serverDisplayName", "Issue Tracker"}, {"tool", "create_issue"}, {"argumentsJSON", "{}"}}}};
        const QVariantMap desktop{{"call", QVariantMap{{"summary", "Open https://example.org"}}}};
        QTest::newRow("run allow") << QByteArray("RunConfirmationDialog") << run << "allowButton" << QByteArray("allowed()");
        QTest::newRow("run deny") << QByteArray("RunConfirmationDialog") << run << "denyButton" << QByteArray("denied()");
        QTest::newRow("run backdrop") << QByteArray("RunConfirmationDialog") << run << "backdrop" << QByteArray("denied()");
        QTest::newRow("run Escape") << QByteArray("RunConfirmationDialog") << run << "Escape" << QByteArray("denied()");
        QTest::newRow("MCP allow") << QByteArray("MCPCallConfirmationDialog") << mcp << "allowButton" << QByteArray("allowed()");
        QTest::newRow("MCP backdrop") << QByteArray("MCPCallConfirmationDialog") << mcp << "backdrop" << QByteArray("denied()");
        QTest::newRow("MCP Escape") << QByteArray("MCPCallConfirmationDialog") << mcp << "Escape" << QByteArray("denied()");
        // The desktop dialog has two ways to allow, once or for the whole chat, and each must give
        // its own signal.
        QTest::newRow("desktop once") << QByteArray("DesktopCallConfirmationDialog") << desktop << "allowButton" << QByteArray("allowedOnce()");
        QTest::newRow("desktop chat") << QByteArray("DesktopCallConfirmationDialog") << desktop << "allowForChatButton" << QByteArray("allowedForChat()");
        QTest::newRow("desktop deny") << QByteArray("DesktopCallConfirmationDialog") << desktop << "denyButton" << QByteArray("denied()");
        QTest::newRow("desktop backdrop") << QByteArray("DesktopCallConfirmationDialog") << desktop << "backdrop" << QByteArray("denied()");
        QTest::newRow("desktop Escape") << QByteArray("DesktopCallConfirmationDialog") << desktop << "Escape" << QByteArray("denied()");
        // Escape denies also while the allowing button has the focus.
        QTest::newRow("desktop Escape on allow") << QByteArray("DesktopCallConfirmationDialog") << desktop << "Escape on allowButton" << QByteArray("denied()");
    }

    void confirmationsAnswerThroughTheirButtonsBackdropAndEscape()
    {
        QFETCH(QByteArray, type);
        QFETCH(QVariantMap, request);
        QFETCH(QString, how);
        QFETCH(QByteArray, answer);
        QObject *dialog = open(type, request);
        QVERIFY(dialog);
        // SIGNAL() needs its signature at compile time, while here it comes from the data row. The
        // macro puts a "2" in front of the signature, so the same is done by hand: "denied()"
        // becomes "2denied()".
        QSignalSpy answered(dialog, ("2" + answer).constData());
        QSignalSpy closed(dialog, SIGNAL(closed()));
        // Pressed before any button is given the focus: none of the three keys may answer or close
        // the dialog.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(view.window(), key);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(closed.count(), 0);
        if (how == "backdrop") {
            clickBackdrop();
        } else if (how.startsWith("Escape")) {
            // "Escape on " is 10 characters long, so mid(10) leaves the name of the button, here
            // "allowButton".
            if (how.startsWith("Escape on "))
                view.item(how.mid(10))->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(view.window(), Qt::Key_Escape);
        } else {
            // What is neither the backdrop nor Escape is the object name of the button to click.
            view.click(how);
        }
        QTRY_COMPARE(answered.count(), 1);
        // One more turn of the event loop lets a late second answer arrive, such as one sent by
        // the closing after a button has already answered.
        QTest::qWait(0);
        QCOMPARE(answered.count(), 1);
    }
};
OVRI_TEST(DialogsTest);

#include "tst_dialogs.moc"
