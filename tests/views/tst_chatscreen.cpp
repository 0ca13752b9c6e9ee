#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/ChatStoreFixture.h"
#include "app/MessageListModel.h"
#include "support/TestMain.h"
#include "views/chat/screen/TranscriptRowModel.h"

#include <QQuickItem>
#include <QPointer>
#include <QQmlIncubationController>
#include <QJSValue>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {
ChatMessage line(int n)
{
    ChatMessage m;
    m.isUser = n % 2 == 0;
    m.content = QStringLiteral("Message %1 ").arg(n).repeated(1 + n % 7);
    return m;
}

// A transcript of rows as tall as their text, counting the rows it builds and noting which.
const QByteArray transcriptHarness = R"(
TranscriptView {
    id: view
    property int built: 0
    property var builtRows: []
    required property var rows
    model: rows
    delegate: Rectangle {
        required property int index
        required property string content
        required property int topSpacing
        width: ListView.view.width
        height: 30 + content.length / 2 + topSpacing
        color: "gray"
        Component.onCompleted: {
            view.built++
            view.builtRows = view.builtRows.concat([index])
        }
    }
}
)";

// While it lives, nothing made bit by bit in `engine` gets time of its own: what a view begins ahead stays
// begun until a row needs it.
struct NoSpareTime : QQmlIncubationController {
    explicit NoSpareTime(QQmlEngine &engine)
        : engine(engine)
        , before(engine.incubationController())
    {
        engine.setIncubationController(this);
    }
    ~NoSpareTime() { engine.setIncubationController(before); }
    QQmlEngine &engine;
    QQmlIncubationController *before;
};

// A chat of questions and replies of prose and code, each reply marked with its number.
QList<ChatMessage> questionsAndReplies(int count)
{
    QList<ChatMessage> chat;
    for (int n = 0; n < count; ++n) {
        if (n % 2 == 0)
            chat << ChatMessage{.content = QStringLiteral("Question %1").arg(n), .isUser = true};
        else
            chat << ChatMessage{.content = QStringLiteral("## Reply %1\n\nSome **prose** here.\n- a point\n\n```python\nprint(%1)\n```\n").arg(n)};
    }
    return chat;
}

QList<ChatMessage> lines(int count)
{
    QList<ChatMessage> chat;
    for (int n = 0; n < count; ++n)
        chat << line(n);
    return chat;
}
} // namespace

// The chat screen offscreen: the empty state, and the transcript that builds only what is in view and
// follows the newest text until the user scrolls up.
class ChatScreenTest : public QObject {
    Q_OBJECT
    // The rows of the transcript of the made-ahead tests; made before the harness, so they outlive its view.
    MessageListModel chatMessages;
    TranscriptRowModel chatRows;
    QmlViewHarness view;
    ulong wheelTurns = 0;

    void wheel(QQuickItem *item, int deltaY)
    {
        const QPointF at = item->mapToScene({item->width() / 2, item->height() / 2});
        QWheelEvent event(at, view.window()->mapToGlobal(at), {}, {0, deltaY}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        // A list works out a wheel turn's speed from the time since the turn before and ignores one that comes no later.
        event.setTimestamp(++wheelTurns * 1000);
        QGuiApplication::sendEvent(view.window(), &event);
    }

    // A transcript of 40 questions and replies shown at its end, where it makes nothing ahead while it
    // follows the end, then scrolled up to row 20 as a user's scroll does; nullptr when it did not come so far.
    QQuickItem *transcriptScrolledUp()
    {
        chatMessages.resetRows(questionsAndReplies(40));
        chatRows.setSourceModel(&chatMessages);
        QQuickItem *transcript = view.show("TranscriptView { required property var rows; model: rows }",
                                           {{"rows", QVariant::fromValue(&chatRows)}});
        if (!transcript || !QTest::qWaitFor([&] { return transcript->property("atYEnd").toBool(); }))
            return nullptr;
        if (!QmlViewHarness::find(transcript, "prebuiltReplies")->childItems().isEmpty())
            return nullptr;
        transcript->setProperty("following", false);
        QMetaObject::invokeMethod(transcript, "positionViewAtIndex", Q_ARG(int, 20), Q_ARG(int, 1 /* Beginning */));
        return transcript;
    }

    // The scrolled-up transcript's pool of replies made ahead, once that holds one; nullptr when it did not
    // come so far.
    QQuickItem *poolWithAReplyMadeAhead()
    {
        QQuickItem *transcript = transcriptScrolledUp();
        if (!transcript)
            return nullptr;
        QQuickItem *pool = QmlViewHarness::find(transcript, "prebuiltReplies");
        return QTest::qWaitFor([&] { return !pool->childItems().isEmpty(); }) ? pool : nullptr;
    }

private slots:
    void anEmptyChatShowsTheGreetingAndAMessageTheTranscript()
    {
        ChatStoreFixture f;
        QVERIFY(view.show("ChatScreen { required property var model; chat: model }",
                          {{"model", QVariant::fromValue(&f.vm())}}));
        QVERIFY(view.item("emptyStateGreeting"));
        QCOMPARE(view.item("emptyStateGreeting")->property("text").toString(), "What can I help with?");
        QVERIFY(!view.item("transcript"));
        send(f.vm(), "hello");
        QTRY_VERIFY(view.item("transcript"));
        QVERIFY(!view.item("emptyStateGreeting"));
        QCOMPARE(view.item("disclaimer")->property("text").toString(), "Ovri can make mistakes. Check important info.");
        f.vm().startNewChat();
        QTRY_VERIFY(view.item("emptyStateGreeting"));
    }

    // Messages are drawn by their cells in the column; the top bar offers share and the context badge only
    // while the chat has messages, the badge turning orange then red near the limit, and the agent's
    // activity shows under the last message.
    void aConversationShowsItsCellsAndTheTopBarItsButtons()
    {
        ChatStoreFixture f;
        QQuickItem *screen = view.show("ChatScreen { required property var model; chat: model }",
                                       {{"model", QVariant::fromValue(&f.vm())}}, {1000, 700});
        QVERIFY(screen);
        QVERIFY(view.item("modelPickerButton"));
        QVERIFY(!view.item("shareButton")->isVisible());
        QVERIFY(!view.item("contextUsageBadge"));

        f.vm().setContextLimitTokens(100);
        send(f.vm(), QString(320, 'a')); // with the reply, 85 tokens of 100
        f.vm().appendMessage(replyMessage("Here is the answer."));
        QTRY_VERIFY(view.item("textReply"));
        QVERIFY(view.item("userBubble"));
        QVERIFY(view.item("shareButton")->isVisible());
        QVERIFY(view.item("userBubble")->width() <= 768);
        QTRY_VERIFY(view.item("contextUsageLabel"));
        QCOMPARE(view.item("contextUsageLabel")->property("color").value<QColor>(), QColor(0xFF, 0x95, 0x00));
        f.vm().appendMessage(userMessage(QString(20, 'b'))); // 90 tokens
        QTRY_COMPARE(view.item("contextUsageLabel")->property("text").toString(), "90% of context");
        QVERIFY(view.item("contextUsageLabel")->property("color").value<QColor>() != QColor(0xFF, 0x95, 0x00));

        QVERIFY(!view.item("thinkingIndicator")->isVisible());
        f.vm().setAgentActivityText(QStringLiteral("Reading the files…"));
        QTRY_VERIFY(view.item("thinkingIndicator")->isVisible());
    }

    // Regenerate answers the last prompt again and removes what follows it: only the chat's last reply
    // offers it. The other replies keep their other actions.
    void onlyTheLastReplyOffersRegenerate()
    {
        ChatStoreFixture f;
        QQuickItem *screen = view.show("ChatScreen { required property var model; chat: model }",
                                       {{"model", QVariant::fromValue(&f.vm())}}, {1000, 700});
        QVERIFY(screen);
        send(f.vm(), "First question");
        f.vm().appendMessage(replyMessage("First answer"));
        send(f.vm(), "Second question");
        f.vm().appendMessage(replyMessage("Second answer"));
        const auto regenerateShown = [&] {
            QList<bool> shown;
            for (QQuickItem *actions : itemsNamed(screen, "messageActions"))
                shown << itemNamed(actions, "regenerateButton")->isVisible();
            return shown;
        };
        QTRY_COMPARE(itemsNamed(screen, "messageActions").size(), 2);
        QCOMPARE(regenerateShown(), (QList<bool>{false, true}));
        QVERIFY(itemNamed(itemsNamed(screen, "messageActions").first(), "copyReplyButton")->isVisible());

        send(f.vm(), "Third question");
        f.vm().appendMessage(replyMessage("Third answer"));
        QTRY_COMPARE(itemsNamed(screen, "messageActions").size(), 3);
        QTRY_COMPARE(regenerateShown(), (QList<bool>{false, false, true}));
    }

    // A long activity line (a long search query) stays inside the column, cut at its end.
    void aLongActivityLineStaysInTheColumn()
    {
        ChatStoreFixture f;
        QQuickItem *screen = view.show("ChatScreen { required property var model; chat: model }",
                                       {{"model", QVariant::fromValue(&f.vm())}}, {1000, 700});
        QVERIFY(screen);
        send(f.vm(), "Find it");
        f.vm().setAgentActivityText("Searching the web for " + QString("very long query words ").repeated(12).trimmed());
        QQuickItem *transcript = view.item("transcript");
        QTRY_VERIFY(transcript && view.item("thinkingIndicator") && view.item("thinkingIndicator")->isVisible());
        QQuickItem *indicator = view.item("thinkingIndicator");
        QTRY_VERIFY(indicator->width() > 0);
        const qreal columnRight = transcript->width() / 2 + 768 / 2;
        const QRectF drawn = indicator->mapRectToItem(transcript, indicator->childrenRect());
        QVERIFY2(drawn.right() <= columnRight + 0.5, qPrintable(QString::number(drawn.right())));
        QVERIFY(drawn.width() > 700); // the line fills the column instead of stopping short
        QVERIFY(itemNamed(indicator, "waveStillText")->property("text").toString().endsWith(QChar(0x2026)));
    }

    // The share sheet's backdrop dims the chat screen and nothing beside it (the sidebar stays as it was),
    // and a social target crossfades to "Soon" instead of swapping at once.
    void theShareSheetCoversTheChatScreenAlone()
    {
        ChatStoreFixture f;
        send(f.vm(), "What should I pack for the Alps?");
        f.vm().appendMessage(replyMessage("Layers and boots."));
        QQuickItem *root = view.show(R"(Item {
            required property var model
            Rectangle { width: 250; height: parent.height; color: "steelblue" }
            ChatScreen { x: 250; width: parent.width - 250; height: parent.height; chat: model }
        })", {{"model", QVariant::fromValue(&f.vm())}}, {1100, 700});
        QVERIFY(root);
        QTRY_VERIFY(view.item("shareButton") && view.item("shareButton")->isVisible());
        const QImage before = view.window()->grabWindow();
        view.click("shareButton");
        QObject *sheet = nullptr;
        QTRY_VERIFY((sheet = root->findChild<QObject *>("shareChatSheet")) && sheet->property("opened").toBool());
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const QImage open = view.window()->grabWindow();
        QCOMPARE(open.pixelColor(100, 650), before.pixelColor(100, 650)); // beside the screen
        QVERIFY(open.pixelColor(1080, 650) != before.pixelColor(1080, 650)); // on the screen, dimmed
        const QRectF card = sceneRect(popupCardOf(view.item("copyChatTarget")));
        QCOMPARE(card.center().x(), 250 + (1100 - 250) / 2.0);

        QQuickItem *x = itemsNamed(view.window()->contentItem(), "socialTarget").value(0);
        QVERIFY(x);
        QQuickItem *soon = itemNamed(x, "shareTargetAlternateLabel");
        QCOMPARE(soon->property("text").toString(), "Soon");
        view.click(x);
        QVERIFY(soon->opacity() < 1); // on its way in
        QTRY_COMPARE(soon->opacity(), 1.0);

        QTest::mouseClick(view.window(), Qt::LeftButton, {}, {1080, 650});
        QTRY_VERIFY(!view.item("copyChatTarget"));
    }

    void aLongChatOpensAtItsEndBuildingOnlyWhatIsInView()
    {
        MessageListModel messages;
        messages.setRows(lines(500));
        TranscriptRowModel rows;
        rows.setSourceModel(&messages);
        QQuickItem *transcript = view.show(transcriptHarness, {{"rows", QVariant::fromValue(&rows)}});
        QVERIFY(transcript);
        QTRY_VERIFY(transcript->property("atYEnd").toBool());
        const int built = transcript->property("built").toInt();
        QVERIFY2(built < 80, qPrintable(QString::number(built)));
        QVERIFY(transcript->property("following").toBool());
    }

    // Another chat replacing the rows opens at its end at once; of its start only the first row is built
    // (the list's current row), nothing between it and the rows in view.
    void anotherChatOpensAtItsEndWithoutBuildingItsStart()
    {
        MessageListModel messages;
        messages.setRows(lines(3));
        TranscriptRowModel rows;
        rows.setSourceModel(&messages);
        QQuickItem *transcript = view.show(transcriptHarness, {{"rows", QVariant::fromValue(&rows)}});
        QVERIFY(transcript);
        QTRY_VERIFY(transcript->property("atYEnd").toBool());
        const qreal height = transcript->height();

        transcript->setProperty("builtRows", QVariantList{});
        QVERIFY(messages.resetRows(lines(500)));
        QVERIFY(transcript->property("atYEnd").toBool());
        QCOMPARE(transcript->height(), height);
        const QVariantList built = transcript->property("builtRows").toList();
        QVERIFY(built.contains(499));
        for (const QVariant &row : built)
            QVERIFY2(row.toInt() == 0 || row.toInt() >= 450, qPrintable(row.toString()));
        QVERIFY(transcript->property("following").toBool());
        QSignalSpy frames(view.window(), &QQuickWindow::frameSwapped);
        view.window()->update();
        QTRY_VERIFY(frames.count() > 0);
        QVERIFY(transcript->property("atYEnd").toBool());
    }

    // A text reply just above the rows in view is made ahead; scrolled into view, it is handed to its row
    // whole, at the height it was made at, and nothing in view moves but by the scroll.
    void aReplyMadeAheadIsHandedToItsRowWhole()
    {
        QQuickItem *pool = poolWithAReplyMadeAhead();
        QVERIFY(pool);
        QQuickItem *transcript = pool->parentItem();
        QPointer<QQuickItem> ahead = pool->childItems().constFirst();
        const QString aheadText = ahead->property("content").toString();
        const qreal aheadHeight = ahead->height();
        QVERIFY(aheadHeight > 0);
        // Made at the column's width, it keeps it: taken at another one on the way, even for a moment, its
        // text would be laid out again.
        QList<qreal> widths;
        connect(ahead.data(), &QQuickItem::widthChanged, this, [&] { widths << ahead->width(); });

        QSignalSpy frames(view.window(), &QQuickWindow::frameSwapped);
        while (ahead && ahead->parentItem() == pool && !transcript->property("atYBeginning").toBool()) {
            QQuickItem *shown = nullptr;
            const qreal middle = transcript->property("contentY").toReal() + transcript->height() / 2;
            QMetaObject::invokeMethod(transcript, "itemAt", Q_RETURN_ARG(QQuickItem *, shown), Q_ARG(qreal, 10.0),
                                      Q_ARG(qreal, middle));
            QVERIFY(shown);
            const qreal shownAt = shown->mapToScene({0, 0}).y();
            transcript->setProperty("contentY", transcript->property("contentY").toReal() - 100);
            const int drawn = frames.count();
            view.window()->update();
            QTRY_VERIFY(frames.count() > drawn);
            QCOMPARE(shown->mapToScene({0, 0}).y(), shownAt + 100);
        }
        QVERIFY2(ahead, "the reply made ahead was dropped rather than handed over");
        QCOMPARE(ahead->parentItem()->objectName(), QString("messageCell"));
        QCOMPARE(ahead->height(), aheadHeight);
        QCOMPARE(widths, QList<qreal>());
        QCOMPARE(ahead->parentItem()->property("content").toString(), aheadText);
        QVERIFY(QmlViewHarness::find(ahead, "markdownBlock"));
    }

    // A reply the pool has begun but not finished when its row comes into view is not finished then: the
    // row makes its own, whole, and the pool's is never shown.
    void aReplyStillBeingMadeIsLeftToThePoolAndTheRowMakesItsOwn()
    {
        NoSpareTime noSpareTime(view.engine());
        QQuickItem *transcript = transcriptScrolledUp();
        QVERIFY(transcript);
        QTRY_VERIFY(noSpareTime.incubatingObjectCount() > 0);
        QQuickItem *pool = QmlViewHarness::find(transcript, "prebuiltReplies");

        QSignalSpy frames(view.window(), &QQuickWindow::frameSwapped);
        transcript->setProperty("contentY", transcript->property("contentY").toReal() - transcript->height());
        QTRY_VERIFY(frames.count() > 0);
        const QList<QQuickItem *> cells = itemsNamed(transcript, "messageCell");
        int replies = 0;
        for (QQuickItem *cell : cells) {
            if (cell->property("kind").toString() != "text")
                continue;
            ++replies;
            QVERIFY(!cell->property("adoptedReply").value<QQuickItem *>());
            QVERIFY(cell->height() > 0);
            QQuickItem *firstBlock = QmlViewHarness::find(cell, "markdownBlock");
            QVERIFY(firstBlock);
            const QString shown = firstBlock->property("text").toString();
            QVERIFY(!shown.isEmpty());
            QVERIFY(cell->property("content").toString().startsWith(shown));
        }
        QVERIFY(replies > 0);
        QVERIFY(pool->childItems().isEmpty());
    }

    // What is made ahead lies the way the view last moved: above the rows in view while it scrolls up (the
    // rows it left below are not made again), below them once it scrolls down.
    void repliesAreMadeAheadTheWayTheViewMoves()
    {
        NoSpareTime noSpareTime(view.engine());
        QQuickItem *transcript = transcriptScrolledUp();
        QVERIFY(transcript);
        QQuickItem *pool = QmlViewHarness::find(transcript, "prebuiltReplies");
        const auto rowsBeingMade = [&] {
            QList<int> rows;
            const QJSValue entries = pool->property("entries").value<QJSValue>();
            for (int i = 0; i < entries.property("length").toInt(); ++i) {
                const QString content = entries.property(i).property("row").property("content").toString();
                for (int row = 0; row < chatMessages.rowCount(); ++row) {
                    if (chatMessages.rows().at(row).content == content)
                        rows << row;
                }
            }
            return rows;
        };
        const auto shownRowAt = [&](qreal yInView) {
            int row = -1;
            QMetaObject::invokeMethod(transcript, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, 10.0),
                                      Q_ARG(qreal, transcript->property("contentY").toReal() + yInView));
            return row;
        };

        QTRY_VERIFY(!rowsBeingMade().isEmpty());
        const int top = shownRowAt(1);
        for (int row : rowsBeingMade())
            QVERIFY2(row < top, qPrintable(QString("row %1 with %2 at the top").arg(row).arg(top)));

        transcript->setProperty("contentY", transcript->property("contentY").toReal() + 50);
        const int bottom = shownRowAt(transcript->height() - 1);
        QTRY_VERIFY(!rowsBeingMade().isEmpty() && rowsBeingMade().constFirst() > bottom);
        for (int row : rowsBeingMade())
            QVERIFY2(row > bottom, qPrintable(QString("row %1 with %2 at the bottom").arg(row).arg(bottom)));
    }

    // While the scroll bar's handle is dragged nothing is made ahead; let go, the rows past those in view
    // are made again.
    void nothingIsMadeAheadWhileTheScrollBarIsDragged()
    {
        NoSpareTime noSpareTime(view.engine());
        QQuickItem *transcript = transcriptScrolledUp();
        QVERIFY(transcript);
        QQuickItem *pool = QmlViewHarness::find(transcript, "prebuiltReplies");
        const auto wanted = [&] { return pool->property("entries").value<QJSValue>().property("length").toInt(); };
        QTRY_VERIFY(wanted() > 0);

        auto *handle = QmlViewHarness::find(transcript, "transcriptScrollBar")->property("contentItem").value<QQuickItem *>();
        QPoint pointer = handle->mapToScene({handle->width() / 2, handle->height() / 2}).toPoint();
        QTest::mouseMove(view.window(), pointer);
        QTest::mousePress(view.window(), Qt::LeftButton, {}, pointer);
        const qreal before = transcript->property("contentY").toReal();
        for (int step = 0; step < 5; ++step) {
            pointer.ry() += 4;
            QTest::mouseMove(view.window(), pointer);
        }
        QTRY_VERIFY(transcript->property("contentY").toReal() > before);
        QTRY_COMPARE(wanted(), 0);

        QTest::mouseRelease(view.window(), Qt::LeftButton, {}, pointer);
        QTRY_VERIFY(wanted() > 0);
    }

    // A reply whose text changes after it was made ahead is made again from its new text.
    void aReplyChangedAfterItWasMadeAheadShowsItsNewText()
    {
        QQuickItem *pool = poolWithAReplyMadeAhead();
        QVERIFY(pool);
        QQuickItem *transcript = pool->parentItem();
        const QString before = pool->childItems().constFirst()->property("content").toString();
        int row = 0;
        while (row < chatMessages.rowCount() && chatMessages.rows().at(row).content != before)
            ++row;
        QVERIFY(row < chatMessages.rowCount());
        chatMessages.editRowInPlace(row, [](ChatMessage &m) { m.content = "The reply, written again."; });

        QMetaObject::invokeMethod(transcript, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* Beginning */));
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((QMetaObject::invokeMethod(transcript, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, row)), cell));
        QQuickItem *prose = QmlViewHarness::find(cell, "markdownBlock");
        QVERIFY(prose);
        QCOMPARE(prose->property("text").toString(), QString("The reply, written again."));
    }

    void followsTheStreamUntilTheUserScrollsUp()
    {
        MessageListModel messages;
        messages.setRows(lines(60));
        TranscriptRowModel rows;
        rows.setSourceModel(&messages);
        QQuickItem *transcript = view.show(transcriptHarness, {{"rows", QVariant::fromValue(&rows)}});
        QVERIFY(transcript);
        QTRY_VERIFY(transcript->property("atYEnd").toBool());

        // A reply streams in: the view keeps its end in view.
        ChatMessage reply{.content = "Once"};
        messages.insertRowAt(messages.rowCount(), reply);
        for (int step = 0; step < 20; ++step) {
            messages.editRowInPlace(messages.rowCount() - 1, [](ChatMessage &m) { m.content.append(u" upon a time,"); });
            QTRY_VERIFY(transcript->property("atYEnd").toBool());
        }

        // The user scrolls up: the view stays where the user left it while the reply grows.
        wheel(transcript, 600);
        QTRY_VERIFY(!transcript->property("following").toBool());
        QTRY_VERIFY(!transcript->property("moving").toBool());
        const qreal readingAt = transcript->property("contentY").toReal();
        QSignalSpy frames(view.window(), &QQuickWindow::frameSwapped);
        for (int step = 0; step < 5; ++step) {
            messages.editRowInPlace(messages.rowCount() - 1, [](ChatMessage &m) { m.content.append(u" there was more text"); });
            const int drawn = frames.count();
            view.window()->update();
            QTRY_VERIFY(frames.count() > drawn); // a frame passes without a jump back to the end
        }
        QCOMPARE(transcript->property("contentY").toReal(), readingAt);

        // The user sends from up there: the sent message comes into view, and the reply after it is followed.
        messages.insertRowAt(messages.rowCount(), ChatMessage{.content = "And then?", .isUser = true});
        QTRY_VERIFY(transcript->property("atYEnd").toBool());
        messages.insertRowAt(messages.rowCount(), ChatMessage{.content = "Then"});
        for (int step = 0; step < 5; ++step) {
            messages.editRowInPlace(messages.rowCount() - 1, [](ChatMessage &m) { m.content.append(QString(200, 'y')); });
            QTRY_VERIFY(transcript->property("atYEnd").toBool());
        }

        // Scrolled up again, then back at the end, however it got there, it follows again.
        wheel(transcript, 600);
        QTRY_VERIFY(!transcript->property("following").toBool());
        QMetaObject::invokeMethod(transcript, "positionViewAtEnd");
        QTRY_VERIFY(transcript->property("following").toBool());
        messages.editRowInPlace(messages.rowCount() - 1, [](ChatMessage &m) { m.content.append(QString(400, 'x')); });
        QTRY_VERIFY(transcript->property("atYEnd").toBool());
    }
};
OVRI_TEST(ChatScreenTest);

#include "tst_chatscreen.moc"
