#include "ProviderSettingsFixture.h"
#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/AppearanceSettings.h"
#include "app/ChatStoreFixture.h"
#include "app/ChatViewModel.h"
#include "FallbackDialogs.h"
#include "support/TestMain.h"
#include "views/providers/CustomProviderEditorModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

namespace {

// Whether a user sees `item`: shown, not faded out, and its middle inside every clipping item around it.
bool walkStopIsShown(const QQuickItem *item)
{
    if (!item->isVisible() || !QmlViewHarness::middleIsShown(item))
        return false;
    for (const QQuickItem *inner = item; inner; inner = inner->parentItem())
        if (inner->opacity() < 0.5)
            return false;
    const QRectF window(QPointF(0, 0), item->window()->size());
    return window.contains(QmlViewHarness::middleInScene(item));
}

// Whether `item` shows that it has the focus: a focus ring of its own or of the control that holds it. The
// message field, where the window's keys go most of the time, shows it by its caret alone.
bool walkStopShowsFocus(QQuickItem *item)
{
    if (item->objectName() == "messageEditor")
        return item->property("cursorVisible").toBool();
    for (QQuickItem *holder = item; holder && holder != item->window()->contentItem(); holder = holder->parentItem()) {
        for (QQuickItem *ring : itemsNamed(holder, "focusRing"))
            if (ring->property("shown").toBool())
                return true;
    }
    return false;
}

QString describeStop(const QQuickItem *item)
{
    const QRectF at = sceneRect(item);
    return QStringLiteral("%1 \"%2\" at %3,%4")
        .arg(item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName(),
             item->property("text").toString())
        .arg(at.x())
        .arg(at.y());
}

// Whether `next` comes after `previous` when reading the window: lower down, to the right on the same line,
// or at the top of a column further right.
bool followsOnScreen(const QRectF &previous, const QRectF &next)
{
    const bool sameLine = qAbs(next.center().y() - previous.center().y()) < qMin(previous.height(), next.height()) / 2;
    if (sameLine)
        return next.left() >= previous.left() - 2;
    return next.top() >= previous.top() - 2 || next.left() >= previous.right() - 2;
}

} // namespace

// Tab and Shift+Tab through the main window, the settings and the provider editor, with real key events:
// every control is reached once, in the order it is shown, and is seen where it is focused.
class KeyboardWalkTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QmlViewHarness> harness;

    QQuickItem *focused() const { return harness->window()->activeFocusItem(); }

    // Walks with Tab until the focus comes back round, then back with Shift+Tab: every stop is seen when
    // Tab reaches it, shows its focus and follows the one before it on the screen, and Shift+Tab visits the
    // same stops the other way round. Gives the stops in screen order.
    QStringList walk()
    {
        QList<QPointer<QQuickItem>> stops;
        QStringList faults;
        for (int press = 0; press < 300; ++press) {
            QTest::keyClick(harness->window(), Qt::Key_Tab);
            QQuickItem *stop = focused();
            if (!stop) {
                faults << "the focus went nowhere";
                break;
            }
            if (const qsizetype seen = stops.indexOf(stop); seen >= 0) {
                if (seen > 0)
                    faults << "the walk came back to " + describeStop(stop) + ", not to its start";
                break;
            }
            stops << stop;
            if (!QTest::qWaitFor([&] { return walkStopIsShown(stop); }, 2000))
                faults << "not shown: " + describeStop(stop);
            if (!walkStopShowsFocus(stop))
                faults << "no focus ring: " + describeStop(stop);
        }
        // Shift+Tab goes back through the same stops (a control shown only while its row has the focus is
        // passed over), and round to where it started.
        qsizetype back = stops.size();
        while (back > 0 && faults.isEmpty()) {
            QTest::keyClick(harness->window(), Qt::Key_Backtab);
            const qsizetype reached = stops.lastIndexOf(focused(), back - 1);
            if (reached < 0 || back - reached > 2)
                faults << "Shift+Tab gave " + (focused() ? describeStop(focused()) : QStringLiteral("nothing"))
                              + " after " + describeStop(stops.at(back % stops.size()));
            back = reached;
        }
        // A list drops the rows it scrolled far out of view: the walk must have stayed where it can be read.
        if (std::any_of(stops.cbegin(), stops.cend(), [](const QPointer<QQuickItem> &stop) { return stop.isNull(); })) {
            qWarning("a control the walk reached was destroyed before the walk ended");
            return {};
        }

        // Read from the stop after the one place where the walk goes back up the screen: Tab comes round
        // from the last control to the first there, and nowhere else.
        const auto wrapsAfter = [&](qsizetype index) {
            return !followsOnScreen(sceneRect(stops.at(index)), sceneRect(stops.at((index + 1) % stops.size())));
        };
        qsizetype wrap = stops.size() - 1;
        for (qsizetype index = 0; index < stops.size(); ++index)
            if (wrapsAfter(index))
                wrap = index;
        std::rotate(stops.begin(), stops.begin() + (wrap + 1) % qMax<qsizetype>(1, stops.size()), stops.end());
        QStringList order;
        for (qsizetype index = 0; index < stops.size(); ++index) {
            order << describeStop(stops.at(index));
            if (index > 0 && !followsOnScreen(sceneRect(stops.at(index - 1)), sceneRect(stops.at(index))))
                faults << "out of order: " + order.at(index - 1) + " then " + order.last();
        }
        qInfo("Tab order:\n%s", qPrintable(order.join("\n")));
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        return faults.isEmpty() ? order : QStringList();
    }

    static bool reaches(const QStringList &order, const QString &objectName)
    {
        return std::any_of(order.begin(), order.end(), [&](const QString &stop) { return stop.startsWith(objectName + " "); });
    }

private slots:
    void init() { harness = std::make_unique<QmlViewHarness>(); }
    void cleanup() { harness.reset(); }

    void theMainWindowIsWalkedInScreenOrder()
    {
        ChatViewModel &chats = ChatViewModel::shared();
        chats.waitForConversationsLoaded();
        // The sidebar lists these three chats alone, whatever the tests before left.
        chats.deleteAllData();
        for (const QString title : {"Tides", "Ferns", "Lichen"}) {
            chats.startNewChat();
            chats.appendMessage(userMessage(title));
            chats.appendMessage(replyMessage("About " + title.toLower()));
            chats.saveMessages();
        }
        QVERIFY(harness->show("RootView {}", {}, {1100, 800}));
        // The last reply offers Regenerate once it is known to be the last: the walk starts when it shows.
        QTRY_VERIFY(harness->item("messageEditor") && harness->item("copyReplyButton") && harness->item("regenerateButton")
                    && harness->item("regenerateButton")->isVisible());
        const QStringList order = walk();
        QVERIFY(!order.isEmpty());
        QVERIFY(reaches(order, "messageEditor"));
        QVERIFY(reaches(order, "copyReplyButton"));
        QVERIFY(reaches(order, "regenerateButton"));
        // The "…" of every chat, the open one's and the others'.
        QCOMPARE(std::count_if(order.begin(), order.end(), [](const QString &stop) { return stop.startsWith("conversationMenuButton "); }),
                 qsizetype(visibleItemsNamed(harness->window()->contentItem(), "conversationRow").size()));
    }

    // Tab in the message field moves the focus on and types nothing; Shift+Tab comes back.
    void tabLeavesTheMessageField()
    {
        QVERIFY(harness->show("RootView {}", {}, {1100, 800}));
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = harness->item("messageEditor")));
        editor->forceActiveFocus(Qt::TabFocusReason);
        harness->type("hi");
        QTest::keyClick(harness->window(), Qt::Key_Tab);
        QVERIFY(focused() != editor);
        QCOMPARE(editor->property("text").toString(), QString("hi"));
        QTest::keyClick(harness->window(), Qt::Key_Backtab);
        QCOMPARE(focused(), editor);
        QCOMPARE(editor->property("text").toString(), QString("hi"));
    }

    // Reached with Tab, the message field is ringed, as every control is; clicked into, it is not.
    void theMessageFieldShowsItsFocusRingWhenTabbedTo()
    {
        QVERIFY(harness->show("RootView {}", {}, {1100, 800}));
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = harness->item("messageEditor")) && editor->hasActiveFocus());
        // The composer's rounded panel, the first holder of the editor with a focus ring of its own.
        const auto ringsItself = [](QQuickItem *holder) {
            const QList<QQuickItem *> children = holder->childItems();
            return std::any_of(children.begin(), children.end(), [](QQuickItem *child) { return child->objectName() == "focusRing"; });
        };
        QQuickItem *pill = editor;
        while (pill && !ringsItself(pill))
            pill = pill->parentItem();
        QVERIFY(pill);
        // A point on the ring's line, left of the panel: 3 outside it, 1 into the line.
        const QRectF panel = sceneRect(pill);
        const QPoint onRing(qRound(panel.left() - 2), qRound(panel.center().y()));
        QVERIFY(QQuickTest::qWaitForPolish(harness->window()));
        const QColor unringed = harness->window()->grabWindow().pixelColor(onRing);

        QTest::keyClick(harness->window(), Qt::Key_Tab);
        QVERIFY(focused() != editor);
        QTest::keyClick(harness->window(), Qt::Key_Backtab);
        QCOMPARE(focused(), editor);
        QTRY_VERIFY(harness->window()->grabWindow().pixelColor(onRing) != unringed);

        harness->click(editor);
        QTRY_COMPARE(harness->window()->grabWindow().pixelColor(onRing), unringed);
        QVERIFY(editor->hasActiveFocus());
    }

    void theSettingsAreWalkedInScreenOrder()
    {
        QVERIFY(harness->show("SettingsWindow {}", {{"initialSelectionId", "appearance"}}, {1100, 800}));
        QTRY_VERIFY(harness->item("accentSwatch_default"));
        const QStringList order = walk();
        QVERIFY(!order.isEmpty());
        QVERIFY(reaches(order, "settingsRow_general"));
        QVERIFY(reaches(order, "settingsCloseButton"));
        QVERIFY(reaches(order, "accentSwatch_default"));
    }

    // The sheet opens with its first field focused; Tab reaches the model list box and, once the advanced
    // settings are open, the server address below the window's edge.
    void theProviderSheetIsWalkedInScreenOrder()
    {
        ProviderSettingsFixture f;
        ProviderSettingsServices services = f.services();
        ProviderSettingsServices::setShared(&services);
        const auto unshare = qScopeGuard([] { ProviderSettingsServices::setShared(nullptr); });
        QQuickItem *root = harness->show("Item { property alias sheet: sheet\n"
                                         "CustomProviderEditorSheet { id: sheet; visible: true } }",
                                         {}, {720, 640});
        QVERIFY(root);
        QTRY_COMPARE(focused(), harness->item("connectionNameField"));
        QStringList order = walk();
        QVERIFY(!order.isEmpty());
        QVERIFY(reaches(order, "modelIDsEditor"));
        QVERIFY(reaches(order, "editorKeyField"));

        root->property("sheet").value<QObject *>()->setProperty("showAdvanced", true);
        QTRY_VERIFY(harness->item("advancedServerAddressField") && harness->item("advancedServerAddressField")->isVisible());
        auto *editor = root->property("sheet").value<QObject *>()->property("editor").value<CustomProviderEditorModel *>();
        editor->setBaseURL("http://127.0.0.1:9/v1");
        order = walk();
        QVERIFY(!order.isEmpty());
        QVERIFY(reaches(order, "advancedServerAddressField"));
    }

    // An appearance menu opens on Return or Space at the chosen entry; Down and Up move through its
    // entries and Return chooses, as Space does.
    void arrowsAndReturnChooseInTheAppearanceMenus_data()
    {
        QTest::addColumn<Qt::Key>("opening");
        QTest::addColumn<Qt::Key>("choosing");
        QTest::newRow("Return") << Qt::Key_Return << Qt::Key_Return;
        QTest::newRow("Space") << Qt::Key_Space << Qt::Key_Space;
    }

    void arrowsAndReturnChooseInTheAppearanceMenus()
    {
        QFETCH(Qt::Key, opening);
        QFETCH(Qt::Key, choosing);
        const AppearanceSettings::AppFontSize size = AppearanceSettings::shared().fontSize();
        const auto restore = qScopeGuard([size] { AppearanceSettings::shared().setFontSize(size); });
        QVERIFY(harness->show("SettingsWindow {}", {{"initialSelectionId", "appearance"}}, {1100, 800}));
        QQuickItem *picker = nullptr;
        QTRY_VERIFY((picker = harness->item("fontSizePicker")));
        const QStringList entries = picker->property("entries").toStringList();
        const int chosen = picker->property("currentIndex").toInt();
        QVERIFY(entries.size() >= 3 && chosen >= 0);
        const auto focusedEntry = [&] { return focused() ? focused()->property("text").toString() : QString(); };

        picker->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness->window(), opening);
        QTRY_COMPARE(focusedEntry(), entries.at(chosen));
        QVERIFY(walkStopShowsFocus(focused()) || focused()->property("highlighted").toBool());
        // Down to the last entry, Up to the first, and on to an entry other than the chosen one.
        for (int i = chosen + 1; i < entries.size(); ++i) {
            QTest::keyClick(harness->window(), Qt::Key_Down);
            QCOMPARE(focusedEntry(), entries.at(i));
        }
        for (int i = entries.size() - 2; i >= 0; --i) {
            QTest::keyClick(harness->window(), Qt::Key_Up);
            QCOMPARE(focusedEntry(), entries.at(i));
        }
        const int wanted = chosen == 0 ? 1 : 0;
        if (wanted == 1)
            QTest::keyClick(harness->window(), Qt::Key_Down);
        QCOMPARE(focusedEntry(), entries.at(wanted));
        QVERIFY(focused()->property("highlighted").toBool());
        QTest::keyClick(harness->window(), choosing);
        QTRY_COMPARE(picker->property("currentIndex").toInt(), wanted);
        QCOMPARE(picker->property("text").toString(), entries.at(wanted));
        QTRY_COMPARE(focused(), picker);
    }

    // A brand or an appearance entry chosen with the pointer leaves the keyboard where it was before the
    // list opened: in the provider sheet's name field typing goes on there.
    void aBrandChosenWithThePointerLeavesTheKeyboardInTheNameField()
    {
        ProviderSettingsFixture f;
        ProviderSettingsServices services = f.services();
        ProviderSettingsServices::setShared(&services);
        const auto unshare = qScopeGuard([] { ProviderSettingsServices::setShared(nullptr); });
        QVERIFY(harness->show("Item { CustomProviderEditorSheet { visible: true } }", {}, {720, 900}));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = harness->item("connectionNameField")) && field->hasActiveFocus());
        harness->type("My");
        QQuickItem *dropdown = harness->item("brandPicker");
        const QString before = dropdown->property("selection").toString();
        harness->click(dropdown);
        QQuickItem *other = nullptr;
        QTRY_VERIFY((other = FallbackDialogs::findShown(harness->window()->contentItem(), [&](QQuickItem *row) {
            return row->objectName().startsWith("brandRow_") && row->objectName() != "brandRow_" + before
                && QmlViewHarness::middleIsShown(row);
        })));
        const QString chosen = other->objectName();
        harness->click(other);
        QTRY_COMPARE("brandRow_" + dropdown->property("selection").toString(), chosen);
        QTRY_VERIFY(!dropdown->property("isOpen").toBool());
        harness->type(" own");
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("My own"));
        QCOMPARE(focused(), field);
    }

    void anAppearanceEntryChosenWithThePointerLeavesTheKeyboardWhereItWas()
    {
        const AppearanceSettings::AppFontSize size = AppearanceSettings::shared().fontSize();
        const auto restore = qScopeGuard([size] { AppearanceSettings::shared().setFontSize(size); });
        QVERIFY(harness->show("SettingsWindow {}", {{"initialSelectionId", "appearance"}}, {1100, 800}));
        QQuickItem *picker = nullptr;
        QTRY_VERIFY((picker = harness->item("fontSizePicker")));
        QQuickItem *before = harness->item("settingsRow_appearance");
        QVERIFY(before);
        before->forceActiveFocus(Qt::TabFocusReason);
        const int chosen = picker->property("currentIndex").toInt();
        const QString wanted = picker->property("entries").toStringList().at(chosen == 0 ? 1 : 0);
        harness->click(picker);
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = FallbackDialogs::findShown(harness->window()->contentItem(), [&](QQuickItem *label) {
            return label->objectName() == "menuItemLabel" && label->property("text").toString() == wanted;
        })));
        harness->click(entry);
        QTRY_COMPARE(picker->property("text").toString(), wanted);
        QTRY_COMPARE(focused(), before);
    }

    // Return opens the brand dropdown at the chosen brand, Down moves to the next, Return chooses it.
    void arrowsAndReturnChooseABrand()
    {
        ProviderSettingsFixture f;
        ProviderSettingsServices services = f.services();
        ProviderSettingsServices::setShared(&services);
        const auto unshare = qScopeGuard([] { ProviderSettingsServices::setShared(nullptr); });
        QVERIFY(harness->show("Item { CustomProviderEditorSheet { visible: true } }", {}, {720, 900}));
        QQuickItem *dropdown = nullptr;
        QTRY_VERIFY((dropdown = harness->item("brandPicker")));
        const QString before = dropdown->property("selection").toString();
        dropdown->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness->window(), Qt::Key_Return);
        QTRY_VERIFY(focused() && focused()->objectName() == "brandRow_" + before);
        QTest::keyClick(harness->window(), Qt::Key_Down);
        QQuickItem *next = focused();
        QVERIFY(next && next->objectName().startsWith("brandRow_") && next->objectName() != "brandRow_" + before);
        QVERIFY(walkStopShowsFocus(next));
        QTest::keyClick(harness->window(), Qt::Key_Return);
        QTRY_COMPARE("brandRow_" + dropdown->property("selection").toString(), next->objectName());
    }
};

OVRI_TEST(KeyboardWalkTest);
#include "tst_keyboardwalk.moc"
