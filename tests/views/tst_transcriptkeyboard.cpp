#include "LaunchedWindow.h"
#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/ChatStoreFixture.h"
#include "app/ChatViewModel.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/window/OvriDesktopApp.h"
#include "views/window/RootViewModel.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <optional>
#include <tuple>

// A chat longer than the window in the program's own window, driven with the keyboard: Tab and Shift+Tab
// walk the transcript's controls in the order they are shown, each brought into view, and the page keys
// scroll the transcript, also from the message field.
class TranscriptKeyboardTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Hands out no time for making objects: set in place of the window's own, the rows past those in
    // view are never made in the frames' spare time, as on a machine too busy to have any.
    QQmlIncubationController noSpareTime;
    std::unique_ptr<OvriDesktopApp> app;
    QQuickWindow *window = nullptr;
    QQuickItem *transcript = nullptr;
    QQuickItem *editor = nullptr;

    QQuickItem *focused() const { return window->activeFocusItem(); }

    // Where a control of the transcript is shown: its message's row, then its place in the row. Rows are
    // made and dropped as the transcript scrolls, so a control is known by this, not by its item.
    struct Place {
        int row;
        int y; // in the row
        int x;
        QString name;
        bool operator<(const Place &other) const { return std::tie(row, y, x) < std::tie(other.row, other.y, other.x); }
        bool operator==(const Place &other) const { return !(*this < other) && !(other < *this) && name == other.name; }
        QString text() const { return QString("%1 of message %2 at %3,%4").arg(name).arg(row).arg(x).arg(y); }
    };

    QQuickItem *rows() const { return transcript->property("contentItem").value<QQuickItem *>(); }

    QString describe(QQuickItem *control) const
    {
        if (!control)
            return "nothing has the keys";
        const std::optional<Place> place = placeOf(control);
        return place ? place->text() : QString("%1 \"%2\" outside the transcript").arg(control->metaObject()->className(), control->objectName());
    }

    std::optional<Place> placeOf(QQuickItem *control) const
    {
        QQuickItem *row = control;
        while (row && row->parentItem() != rows())
            row = row->parentItem();
        if (!row)
            return std::nullopt;
        const auto *model = row->property("model").value<QObject *>();
        const QPoint inRow = control->mapToItem(row, QPointF(0, 0)).toPoint();
        return Place{model ? model->property("index").toInt() : -1, inRow.y(), inRow.x(), control->objectName()};
    }

    // Whether a user sees `control` whole inside the transcript: there, shown, not faded out.
    bool seenInTranscript(QQuickItem *control) const
    {
        if (!control || !control->isVisible() || !sceneRect(transcript).contains(sceneRect(control)))
            return false;
        for (const QQuickItem *holder = control; holder; holder = holder->parentItem())
            if (holder->opacity() < 0.5)
                return false;
        return true;
    }

private slots:
    void init()
    {
        app = std::make_unique<OvriDesktopApp>();
        QVERIFY((window = launchActiveWindow(*app)));
        RootViewModel *root = nullptr;
        QTRY_VERIFY((root = window->findChild<RootViewModel *>()));
        ChatViewModel &chat = *root->chat();
        chat.waitForConversationsLoaded();
        chat.startNewChat();
        for (int i = 0; i < 12; ++i) {
            chat.appendMessage(userMessage(QString("Question %1").arg(i)));
            chat.appendMessage(replyMessage(QString("Answer %1\n\nwith a second paragraph\n\n```\ncode %1\n```\n").arg(i)));
        }
        chat.saveMessages();
        QTRY_VERIFY((transcript = QmlViewHarness::find(window->contentItem(), "transcript")));
        QTRY_VERIFY((editor = QmlViewHarness::find(window->contentItem(), "messageEditor")));
        QTRY_VERIFY(QmlViewHarness::find(transcript, "copyReplyButton"));
        // The composer takes the keyboard a moment after it is shown; each test starts once it has.
        QTRY_VERIFY(editor->hasActiveFocus());
        editor->forceActiveFocus(Qt::TabFocusReason);
    }

    void cleanup()
    {
        app.reset();
        window = nullptr;
        transcript = nullptr;
        editor = nullptr;
    }

    void cleanupTestCase()
    {
        UserDefaults::shared().flush(); // before the environment's folders go
    }

    // Shift+Tab up from the message field and Tab back down, a key right after the other: every control of
    // the transcript that takes the focus is brought into view, and they come in the order they are shown,
    // earlier replies first, through the rows not made when the walk began, also with no time to spare.
    void aLongChatIsWalkedInScreenOrderInsideTheTranscript_data()
    {
        QTest::addColumn<bool>("spareTime");
        QTest::newRow("rows made ahead in spare time") << true;
        QTest::newRow("no spare time") << false;
    }

    void aLongChatIsWalkedInScreenOrderInsideTheTranscript()
    {
        QFETCH(bool, spareTime);
        if (!spareTime)
            qmlEngine(transcript)->setIncubationController(&noSpareTime);
        QList<Place> upward;
        for (int press = 0; press < 300; ++press) {
            QTest::keyClick(window, Qt::Key_Backtab);
            const QPointer<QQuickItem> stop = focused(); // gone should the transcript drop its row
            const std::optional<Place> place = stop ? placeOf(stop) : std::nullopt;
            if (!place) {
                QVERIFY2(!upward.isEmpty() || press < 3, "Shift+Tab from the message field never reached the transcript");
                if (!upward.isEmpty())
                    break;
                continue;
            }
            QVERIFY2(QTest::qWaitFor([&] { return seenInTranscript(stop); }, 5000), qPrintable("not in view: " + place->text()));
            if (!upward.isEmpty())
                QVERIFY2(*place < upward.last(), qPrintable(place->text() + " came after " + upward.last().text()));
            upward << *place;
        }
        // Up past the first screen, to the first message: the transcript was scrolled to show its controls.
        QVERIFY2(upward.size() >= 24, qPrintable(QString::number(upward.size())));
        QVERIFY2(upward.last().row <= 1, qPrintable(upward.last().text()));

        // Back down with Tab, the same controls the other way round, and on to the message field.
        for (qsizetype back = upward.size() - 1; back >= 0; --back) {
            QTest::keyClick(window, Qt::Key_Tab);
            const QPointer<QQuickItem> stop = focused(); // gone should the transcript drop its row
            const std::optional<Place> place = stop ? placeOf(stop) : std::nullopt;
            QVERIFY2(place == upward.at(back), qPrintable("Tab gave " + (place ? place->text() : QString("a control outside"))
                                                          + " in place of " + upward.at(back).text()));
            QVERIFY2(QTest::qWaitFor([&] { return seenInTranscript(stop); }, 5000), qPrintable("not in view: " + place->text()));
        }
        for (int press = 0; press < 3 && focused() != editor; ++press)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focused(), editor);
    }

    // Page Up and Page Down scroll the transcript by a page from the message field, which keeps the keys
    // and its text; Home and End move its caret there, and go to the transcript's start and end from a
    // control in the transcript.
    void thePageKeysScrollTheTranscriptFromTheMessageField()
    {
        QTRY_VERIFY(transcript->property("atYEnd").toBool());
        for (const char c : QByteArray("draft"))
            QTest::keyClick(window, c);
        const auto contentY = [&] { return transcript->property("contentY").toReal(); };
        const qreal end = contentY();
        const qreal page = transcript->height();

        QTest::keyClick(window, Qt::Key_PageUp);
        QTRY_VERIFY2(contentY() < end - page / 2, qPrintable(QString::number(contentY())));
        const qreal onePageUp = contentY();
        QTest::keyClick(window, Qt::Key_PageUp);
        QTRY_VERIFY(contentY() < onePageUp - page / 2);
        QTest::keyClick(window, Qt::Key_PageDown);
        QTRY_VERIFY(contentY() > onePageUp - page / 4 && contentY() < end);
        QCOMPARE(focused(), editor);
        QCOMPARE(editor->property("text").toString(), QStringLiteral("draft"));

        // Home and End keep to the message field's caret.
        const qreal scrolled = contentY();
        QTest::keyClick(window, Qt::Key_Home);
        QCOMPARE(editor->property("cursorPosition").toInt(), 0);
        QTest::keyClick(window, Qt::Key_End);
        QCOMPARE(editor->property("cursorPosition").toInt(), 5);
        QCOMPARE(contentY(), scrolled);

        // From a control in the transcript they go to its start and its end, and the keys go with them to
        // the first control there (the last): the next Tab goes on from it.
        QTest::keyClick(window, Qt::Key_Backtab);
        QVERIFY(transcript->isAncestorOf(focused()));
        const int last = transcript->property("count").toInt() - 1;
        const auto keysAtRow = [&](int row) {
            const QPointer<QQuickItem> stop = focused();
            const std::optional<Place> place = stop ? placeOf(stop) : std::nullopt;
            return place && place->row == row && seenInTranscript(stop);
        };
        QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
        QTRY_VERIFY(transcript->property("atYBeginning").toBool());
        QTRY_VERIFY2(keysAtRow(1), qPrintable(describe(focused())));
        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_VERIFY2(keysAtRow(1) || keysAtRow(3), qPrintable(describe(focused())));
        QTest::keyClick(window, Qt::Key_End);
        QTRY_VERIFY(transcript->property("atYEnd").toBool());
        QTRY_VERIFY2(keysAtRow(last), qPrintable(describe(focused())));
        QTest::keyClick(window, Qt::Key_Home);
        QTRY_VERIFY(transcript->property("atYBeginning").toBool());
        QTRY_VERIFY2(keysAtRow(1), qPrintable(describe(focused())));
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY(transcript->property("atYEnd").toBool());
        QTRY_VERIFY2(keysAtRow(last), qPrintable(describe(focused())));
        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_COMPARE(focused(), editor);
    }

    // Shift+Tab from the message field while the transcript shows the chat's top enters it at the last
    // reply, the control nearest above the field, not at the lowest of the rows made near the top.
    void shiftTabFromTheMessageFieldEntersAtTheLastReply()
    {
        const auto contentY = [&] { return transcript->property("contentY").toReal(); };
        for (int press = 0; press < 40 && !transcript->property("atYBeginning").toBool(); ++press) {
            QTest::keyClick(window, Qt::Key_PageUp);
            QTRY_VERIFY(!transcript->property("moving").toBool());
        }
        QTRY_VERIFY(transcript->property("atYBeginning").toBool());
        const qreal top = contentY();
        QCOMPARE(focused(), editor);
        QTest::keyClick(window, Qt::Key_Backtab);
        const QPointer<QQuickItem> stop = focused();
        const std::optional<Place> place = stop ? placeOf(stop) : std::nullopt;
        QVERIFY2(place && place->row == transcript->property("count").toInt() - 1, qPrintable(describe(stop)));
        QTRY_VERIFY(seenInTranscript(stop));
        QVERIFY(contentY() > top);
    }
};

OVRI_TEST(TranscriptKeyboardTest);
#include "tst_transcriptkeyboard.moc"
