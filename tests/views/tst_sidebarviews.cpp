/*
 * Checks the QML views by what a user does and sees: items are looked up by name among the visible
 * ones, keys and clicks go to the harness's window, and results are read from item properties,
 * signals and the ChatViewModel. Each test starts with new models and a new harness, and show()
 * then loads a piece of QML on that view model. Layout, fades and temporary labels settle later,
 * so they are awaited with the QTRY macros; plain checks are for what must already hold.
 */
#include "QuickItems.h"
#include "QmlViewHarness.h"
#include "app/ChatModelFixture.h"
#include "app/ChatStoreFixture.h"
#include "app/AppearanceSettings.h"
#include "app/ThemeColors.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Visible items named `name` anywhere in the window, popups included.
QList<QQuickItem *> visibleNamed(QQuickWindow *window, const QString &name)
{
    // Starts at the window's content item because open popups hang from the window's overlay, not
    // from the view that declares them.
    return visibleItemsNamed(window->contentItem(), name);
}

Conversation chatAt(const QString &title, qint64 secondsAgo, std::optional<QUuid> projectId = std::nullopt)
{
    // Counted from the real clock, unlike a fixed calendar: around midnight a chat a minute old
    // can belong to yesterday. Tests here find rows by title and don't rely on the section.
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    return Conversation{QUuid::createUuid(), title, {userMessage(title + " prompt"), ChatMessage{.content = title + " reply"}},
                        at, at, false, projectId};
}

} // namespace

// The sidebar, the palette, the share sheet and the projects pages driven offscreen with keys and the pointer.
class SidebarViewsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatModelFixture> models;
    // Declared after the models, so the views go before the view model they are bound to.
    std::unique_ptr<QmlViewHarness> harness;
    // Set by show() alone and not cleared in between, so a test calls show() before it reads this.
    QQuickItem *view = nullptr;

    ChatViewModel &vm() { return *models->chat; }

    // Shows `qml` (items of the Ovri module whose root has a `viewModel`) on the fixture's chat view model,
    // with `properties`.
    QQuickItem *show(const QByteArray &qml, QVariantMap properties = {}, QSize size = {800, 700})
    {
        // The map is a copy, so the caller's stays as it was; a "viewModel" given in it would be
        // replaced here.
        properties.insert("viewModel", QVariant::fromValue<QObject *>(&vm()));
        view = harness->show(qml, properties, size);
        return view;
    }

    void type(const QByteArray &text)
    {
        // Keys go to the window and from there to whatever has the focus, so callers first wait
        // for the field to have it. One click is sent per byte, which suits plain ASCII text only.
        for (const char key : text)
            QTest::keyClick(harness->window(), key);
    }

    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        // The click lands on the item's centre, so that point must be inside the window and not
        // covered.
        QTest::mouseClick(harness->window(), button, Qt::NoModifier, centreOf(item));
    }

    QQuickItem *rowTitled(const QString &name, const QString &title)
    {
        // Some rows carry their name in `text`, others in `title`. A property the row lacks reads
        // as an empty string and so matches no real title.
        for (QQuickItem *row : visibleNamed(harness->window(), name))
            if (row->property("text").toString() == title || row->property("title").toString() == title)
                return row;
        // Null while the row isn't there yet, which lets callers wait for it with QTRY_VERIFY.
        return nullptr;
    }

private slots:
    void init()
    {
        // The models come first because show() hands their view model to the views; cleanup() goes
        // the other way round.
        models = std::make_unique<ChatModelFixture>();
        models->start();
        harness = std::make_unique<QmlViewHarness>();
    }

    void cleanup()
    {
        harness.reset();
        models.reset();
    }

    void shortcutsActOnlyWhileTheSidebarShows()
    {
        QVERIFY(show("Sidebar {}", {}, {240, 700}));
        // The signals are declared in QML and have no C++ member to point to, hence the string
        // form.
        QSignalSpy newChat(view, SIGNAL(newChatRequested()));
        QSignalSpy search(view, SIGNAL(searchRequested()));
        QSignalSpy destination(view, SIGNAL(destinationRequested(QString)));
        QTest::keyClick(harness->window(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(harness->window(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(harness->window(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(newChat.size(), 1);
        QCOMPARE(search.size(), 1);
        QCOMPARE(destination.size(), 1);
        QCOMPARE(destination.first().first().toString(), QString("feature:Projects"));

        view->setVisible(false); // collapsed
        QTest::keyClick(harness->window(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(harness->window(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(harness->window(), Qt::Key_P, Qt::ControlModifier);
        // The counts must stay at one: the same three keys add nothing once the sidebar is hidden.
        QCOMPARE(newChat.size(), 1);
        QCOMPARE(search.size(), 1);
        QCOMPARE(destination.size(), 1);
    }

    void rowsOpenPinAndFold()
    {
        const Project project{QUuid::createUuid(), "Garden", QDateTime::currentDateTimeUtc()};
        vm().setProjects({project});
        const Conversation a = chatAt("Alpha", 60);
        const Conversation b = chatAt("Beta", 120);
        vm().setConversations({a, b});
        QVERIFY(show("Sidebar {}", {}, {240, 700}));
        QSignalSpy destination(view, SIGNAL(destinationRequested(QString)));

        // Rows appear only once the list has laid itself out, so the first lookup is awaited
        // before the click.
        QTRY_VERIFY(rowTitled("conversationRow", "Beta"));
        click(rowTitled("conversationRow", "Beta"));
        // One click does two things: it makes the chat current and asks for the chat page, which
        // may not be the one showing.
        QCOMPARE(vm().currentConversationId(), std::optional(b.id));
        QCOMPARE(destination.last().first().toString(), QString("chat"));
        // Looked up again rather than kept, as the list may replace its row items when it changes.
        QTRY_VERIFY(rowTitled("conversationRow", "Beta")->property("isSelected").toBool());

        // The secondary click's menu offers to pin the chat, which moves it under "Pinned". (The item is
        // chosen through its signal: a click on a menu that has just opened is timing-dependent offscreen.)
        click(rowTitled("conversationRow", "Alpha"), Qt::RightButton);
        QTRY_VERIFY(!visibleNamed(harness->window(), "pinMenuItem").isEmpty());
        QMetaObject::invokeMethod(visibleNamed(harness->window(), "pinMenuItem").first(), "triggered");
        // `a` is a copy and never changes, so the pin is read from the view model by id.
        QTRY_VERIFY(find(vm().conversations(), a.id)->pinned());

        QVERIFY(visibleNamed(harness->window(), "noChatsText").isEmpty());
        click(rowTitled("projectRow", "Garden"));
        QTRY_COMPARE(visibleNamed(harness->window(), "noChatsText").size(), 1);
        // Measured from the project row's own left edge, so the check is on the indent and holds
        // wherever the row is in the window.
        QCOMPARE(visibleNamed(harness->window(), "noChatsText").first()->mapToItem(rowTitled("projectRow", "Garden"), {0, 0}).x(), 38.0);
        QCOMPARE(destination.size(), 1); // folding never changes the page
    }

    // A pressed sidebar row shrinks to 98 %, its highlight with it, and springs back; folding a project
    // crossfades its folder and fades its highlight in over 0.15 s instead of swapping them at once.
    void rowsGiveWayWhenPressedAndProjectsFoldSmoothly()
    {
        const Project project{QUuid::createUuid(), "Garden", QDateTime::currentDateTimeUtc()};
        vm().setProjects({project});
        vm().setConversations({chatAt("Alpha", 60, project.id)});
        QVERIFY(show("Sidebar {}", {}, {240, 700}));
        QQuickItem *row = nullptr;
        // The inner brackets make the assignment the tested value: the lookup is repeated until it
        // gives a row, which is then kept.
        QTRY_VERIFY((row = rowTitled("projectRow", "Garden")));
        QQuickItem *label = row->property("contentItem").value<QQuickItem *>();
        QQuickItem *highlight = row->property("background").value<QQuickItem *>();

        QTest::mousePress(harness->window(), Qt::LeftButton, {}, centreOf(row));
        QTRY_COMPARE(label->scale(), 0.98);
        // Compared with the label rather than with 0.98, and without waiting: the two must move
        // together.
        QCOMPARE(highlight->scale(), label->scale());
        // An item with opacity 0 still counts as visible, so both are found before they show.
        // value(0) gives null for an empty list, where first() would not be allowed.
        QQuickItem *fill = visibleItemsNamed(row, "projectRowSelectedFill").value(0);
        QQuickItem *openFolder = visibleItemsNamed(row, "projectFolderOpen").value(0);
        QVERIFY(fill && openFolder);
        QCOMPARE(fill->opacity(), 0.0);
        QTest::mouseRelease(harness->window(), Qt::LeftButton, {}, centreOf(row));
        // The project opens in the release itself, while the fades have only begun. These three
        // checks must follow the release directly and without waiting: after 0.15 s both opacities
        // are 1 and the checks below 1 would fail.
        QVERIFY(row->property("isExpanded").toBool());
        QVERIFY(fill->opacity() < 1); // on its way in
        QVERIFY(openFolder->opacity() < 1);
        QTRY_COMPARE(fill->opacity(), 1.0);
        QTRY_COMPARE(openFolder->opacity(), 1.0);
        QTRY_COMPARE(label->scale(), 1.0);
    }

    void paletteFollowsTheKeyboard()
    {
        vm().setConversations({chatAt("Alpha", 60), chatAt("Beta", 120)});
        // The host item takes the view model from show() and passes it on. `view` is therefore the
        // host, and the palette has to be looked up inside it.
        QVERIFY(show("Item { id: host; property var viewModel; SearchPalette { viewModel: host.viewModel } }"));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = visibleNamed(harness->window(), "paletteSearchField").value(0)));
        QTRY_VERIFY(field->hasActiveFocus());
        QObject *palette = view->findChild<QObject *>("searchPalette");
        QSignalSpy newChat(palette, SIGNAL(newChatRequested()));
        QSignalSpy chosen(palette, SIGNAL(chatSelected(QString)));
        QSignalSpy closed(palette, SIGNAL(closeRequested()));

        QTest::keyClick(harness->window(), Qt::Key_Up); // wraps to the last row
        type("beta");     // typing returns to "New chat"
        // From "New chat" one step down is Beta, the only match. Had the selection stayed on the
        // last row, this key would not lead there and Return would not choose the chat.
        QTest::keyClick(harness->window(), Qt::Key_Down);
        QTest::keyClick(harness->window(), Qt::Key_Return);
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(newChat.size(), 0);
    }

    void paletteReturnOnNoMatchesStartsAChatAndEscapeCloses()
    {
        QVERIFY(show("Item { id: host; property var viewModel; SearchPalette { viewModel: host.viewModel } }"));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = visibleNamed(harness->window(), "paletteSearchField").value(0)));
        QTRY_VERIFY(field->hasActiveFocus());
        QObject *palette = view->findChild<QObject *>("searchPalette");
        QSignalSpy newChat(palette, SIGNAL(newChatRequested()));
        QSignalSpy closed(palette, SIGNAL(closeRequested()));
        // Matches no chat, so there is no row to choose and Return has to fall back to starting
        // one.
        type("qqqzzz");
        QTRY_COMPARE(visibleNamed(harness->window(), "paletteNoMatches").size(), 1);
        QTest::keyClick(harness->window(), Qt::Key_Return);
        QTRY_COMPARE(newChat.size(), 1);
        // Not awaited: by the time the new chat has been asked for, the request to close must have
        // been made too, and once.
        QCOMPARE(closed.size(), 1);
    }

    void shareTargetsAct()
    {
        const Conversation chat = chatAt("Trip", 60);
        vm().setConversations({chat});
        QVERIFY(show("Item { id: host; property var viewModel; property string conversationId; "
                     "ShareChatSheet { viewModel: host.viewModel; conversationId: host.conversationId } }",
                     {{"conversationId", JsonFields::uuidText(chat.id)}}));
        // The three targets share one name and are told apart by position: 0 is X, 1 LinkedIn, 2
        // Reddit.
        QTRY_COMPARE(visibleNamed(harness->window(), "socialTarget").size(), 3);
        // What each target says now, in order.
        const auto labels = [&] {
            QStringList out;
            // The order comes from this list of names, so copy is label 0, the social targets are
            // 1 to 3 and the exports 4 and 5. Each call reads the labels afresh.
            for (const char *name : {"copyChatTarget", "socialTarget", "exportMarkdownTarget", "exportJsonTarget"})
                for (QQuickItem *target : visibleNamed(harness->window(), name))
                    out << target->property("text").toString();
            return out;
        };
        QCOMPARE(labels(), (QStringList{"Copy chat", "X", "LinkedIn", "Reddit", "Export Markdown", "Export JSON"}));
        click(visibleNamed(harness->window(), "socialTarget").at(0));
        QTRY_COMPARE(labels().mid(1, 3), (QStringList{"Soon", "LinkedIn", "Reddit"}));
        click(visibleNamed(harness->window(), "socialTarget").at(1));
        // "Soon" moves with the click: X has its name back while LinkedIn shows it. The next line
        // waits for it to go by itself, so this state has to be caught first.
        QTRY_COMPARE(labels().mid(1, 3), (QStringList{"X", "Soon", "Reddit"}));
        QTRY_COMPARE(labels().mid(1, 3), (QStringList{"X", "LinkedIn", "Reddit"}));

        click(visibleNamed(harness->window(), "copyChatTarget").first());
        QTRY_COMPARE(labels().first(), QString("Copied"));
        // The copied text must equal the Markdown export of the same chat, so the two can't drift
        // apart.
        QCOMPARE(QGuiApplication::clipboard()->text(), ChatViewModel::exportConversationMarkdown(chat));
        QTRY_COMPARE(labels().first(), QString("Copy chat"));
    }

    void projectsGridAdaptsItsColumns()
    {
        QList<Project> projects;
        // Dates a second apart give the projects a definite order. Seven are more than one row
        // holds at the widest size, so a count of five really means wrapping.
        for (int i = 0; i < 7; ++i)
            projects << Project{QUuid::createUuid(), QString("Project %1").arg(i), QDateTime::currentDateTimeUtc().addSecs(i)};
        vm().setProjects(projects);
        QVERIFY(show("ProjectsView {}", {}, {1000, 600}));
        const auto columns = [&] {
            QSet<qreal> xs;
            // Cards of one column share their left edge, so the number of different x values is
            // the number of columns.
            for (QQuickItem *card : visibleNamed(harness->window(), "projectCard"))
                xs.insert(card->mapToScene({0, 0}).x());
            return xs.size();
        };
        QTRY_COMPARE(columns(), 5);
        // Cards stretch to fill the row: five take 5 × 182.4 = 912 of the 1000, which leaves 88
        // for gaps and margins.
        QCOMPARE(visibleNamed(harness->window(), "projectCard").first()->width(), 182.4);
        // Only the view narrows, not the window, so the grid must follow its own width.
        view->setWidth(420);
        QTRY_COMPARE(columns(), 2);
        view->setWidth(200);
        QTRY_COMPARE(columns(), 1);
        // The single card at width 200 leaves 40 beside it.
        QCOMPARE(visibleNamed(harness->window(), "projectCard").first()->width(), 160.0);
    }

    void projectPageStartsAChatInTheProject()
    {
        const Project project{QUuid::createUuid(), "Garden", QDateTime::currentDateTimeUtc()};
        vm().setProjects({project});
        QVERIFY(show("ProjectDetailScreen {}", {{"projectId", JsonFields::uuidText(project.id)}, {"projectName", "Garden"}}));
        QTRY_COMPARE(visibleNamed(harness->window(), "noChatsInProjectText").size(), 1);
        QSignalSpy open(view, SIGNAL(openChatRequested()));
        QQuickItem *newChat = visibleNamed(harness->window(), "newChatInProjectRow").first();
        QCOMPARE(newChat->property("text").toString(), QString("New chat in Garden"));
        click(newChat);
        QCOMPARE(open.size(), 1);
        // Puts a message in and saves it by hand instead of sending it. Nothing here names the
        // project: the saved chat must get it from the click on the row above.
        vm().setInputText("first words");
        vm().appendMessage(userMessage("first words"));
        vm().saveMessages();
        // The page is not shown again, so the new row must come from the view model's change.
        QTRY_COMPARE(visibleNamed(harness->window(), "projectChatRow").size(), 1);
        QCOMPARE(vm().conversations().first().projectId, std::optional(project.id));
        QTRY_VERIFY(visibleNamed(harness->window(), "noChatsInProjectText").isEmpty());
    }

    void markKeepsItsColoursInBothPalettes()
    {
        for (const auto theme : {AppearanceSettings::AppTheme::Light, AppearanceSettings::AppTheme::Dark}) {
            // Set on the shared settings before show(), so the mark is created under the theme
            // being checked.
            AppearanceSettings::shared().setTheme(theme);
            QVERIFY(show("Item { property var viewModel; TavoMark { size: 100 } }", {}, {120, 120}));
            const QImage image = harness->window()->grabWindow();
            // The mark is 100 wide, so (50, 50) is its centre, on the glyph, and (20, 50) lies
            // left of the glyph at the same height. rgb() compares plain 8-bit channels, whatever
            // way each QColor stores its value.
            QCOMPARE(image.pixelColor(20, 50).rgb(), QColor("#F17455").rgb());  // the square
            QCOMPARE(image.pixelColor(50, 50).rgb(), QColor("#FFFFFF").rgb());  // the glyph
        }
    }
};

OVRI_TEST(SidebarViewsTest);
#include "tst_sidebarviews.moc"
