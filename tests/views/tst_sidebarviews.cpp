#include "app/ChatModelFixture.h"
#include "app/ChatStoreFixture.h"
#include "app/AppearanceSettings.h"
#include "app/ThemeColors.h"
#include "support/TestMain.h"
#include "views/controls/ViewImageProviders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            found << child;
        found << itemsNamed(child, name);
    }
    return found;
}

// Visible items named `name` anywhere in the window, popups included.
QList<QQuickItem *> visibleNamed(QQuickWindow *window, const QString &name)
{
    return itemsNamed(window->contentItem(), name);
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

Conversation chatAt(const QString &title, qint64 secondsAgo, std::optional<QUuid> projectId = std::nullopt)
{
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    return Conversation{QUuid::createUuid(), title, {userMessage(title + " prompt"), ChatMessage{.content = title + " reply"}},
                        at, at, false, projectId};
}

} // namespace

// The sidebar, the palette, the share sheet and the projects pages driven offscreen with keys and the pointer.
class SidebarViewsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatModelFixture> models;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *view = nullptr;

    ChatViewModel &vm() { return *models->chat; }

    // Shows `qml` (items of the Ovri module whose root has a `viewModel`) on the fixture's chat view model,
    // with `properties`.
    QQuickItem *show(const QByteArray &qml, QVariantMap properties = {}, QSize size = {800, 700})
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Ovri\n" + qml, QUrl("qrc:/probe.qml"));
        properties.insert("viewModel", QVariant::fromValue<QObject *>(&vm()));
        if (!component.isReady()) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        QObject *object = component.createWithInitialProperties(properties);
        view = qobject_cast<QQuickItem *>(object);
        if (!view) {
            qWarning("%s", qPrintable(component.errorString()));
            delete object;
            return nullptr;
        }
        view->setParentItem(window->contentItem());
        view->setSize(size);
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? view : nullptr;
    }

    void type(const QByteArray &text)
    {
        for (const char key : text)
            QTest::keyClick(window.get(), key);
    }

    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window.get(), button, Qt::NoModifier, centreOf(item));
    }

    QQuickItem *rowTitled(const QString &name, const QString &title)
    {
        for (QQuickItem *row : visibleNamed(window.get(), name))
            if (row->property("text").toString() == title || row->property("title").toString() == title)
                return row;
        return nullptr;
    }

private slots:
    void init()
    {
        models = std::make_unique<ChatModelFixture>();
        models->start();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath("qrc:/qt/qml");
        addViewImageProviders(*engine);
    }

    void cleanup()
    {
        window.reset();
        engine.reset();
        models.reset();
    }

    void shortcutsActOnlyWhileTheSidebarShows()
    {
        QVERIFY(show("Sidebar {}", {}, {240, 700}));
        QSignalSpy newChat(view, SIGNAL(newChatRequested()));
        QSignalSpy search(view, SIGNAL(searchRequested()));
        QSignalSpy destination(view, SIGNAL(destinationRequested(QString)));
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(newChat.size(), 1);
        QCOMPARE(search.size(), 1);
        QCOMPARE(destination.size(), 1);
        QCOMPARE(destination.first().first().toString(), QString("feature:Projects"));

        view->setVisible(false); // collapsed
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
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

        QTRY_VERIFY(rowTitled("conversationRow", "Beta"));
        click(rowTitled("conversationRow", "Beta"));
        QCOMPARE(vm().currentConversationId(), std::optional(b.id));
        QCOMPARE(destination.last().first().toString(), QString("chat"));
        QTRY_VERIFY(rowTitled("conversationRow", "Beta")->property("isSelected").toBool());

        // The secondary click's menu offers to pin the chat, which moves it under "Pinned". (The item is
        // chosen through its signal: a click on a menu that has just opened is timing-dependent offscreen.)
        click(rowTitled("conversationRow", "Alpha"), Qt::RightButton);
        QTRY_VERIFY(!visibleNamed(window.get(), "pinMenuItem").isEmpty());
        QMetaObject::invokeMethod(visibleNamed(window.get(), "pinMenuItem").first(), "triggered");
        QTRY_VERIFY(find(vm().conversations(), a.id)->pinned());

        QVERIFY(visibleNamed(window.get(), "noChatsText").isEmpty());
        click(rowTitled("projectRow", "Garden"));
        QTRY_COMPARE(visibleNamed(window.get(), "noChatsText").size(), 1);
        QCOMPARE(visibleNamed(window.get(), "noChatsText").first()->mapToItem(rowTitled("projectRow", "Garden"), {0, 0}).x(), 38.0);
        QCOMPARE(destination.size(), 1); // folding never changes the page
    }

    void paletteFollowsTheKeyboard()
    {
        vm().setConversations({chatAt("Alpha", 60), chatAt("Beta", 120)});
        QVERIFY(show("Item { id: host; property var viewModel; SearchPalette { viewModel: host.viewModel } }"));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = visibleNamed(window.get(), "paletteSearchField").value(0)));
        QTRY_VERIFY(field->hasActiveFocus());
        QObject *palette = view->findChild<QObject *>("searchPalette");
        QSignalSpy newChat(palette, SIGNAL(newChatRequested()));
        QSignalSpy chosen(palette, SIGNAL(chatSelected(QString)));
        QSignalSpy closed(palette, SIGNAL(closeRequested()));

        QTest::keyClick(window.get(), Qt::Key_Up); // wraps to the last row
        type("beta");     // typing returns to "New chat"
        QTest::keyClick(window.get(), Qt::Key_Down);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(newChat.size(), 0);
    }

    void paletteReturnOnNoMatchesStartsAChatAndEscapeCloses()
    {
        QVERIFY(show("Item { id: host; property var viewModel; SearchPalette { viewModel: host.viewModel } }"));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = visibleNamed(window.get(), "paletteSearchField").value(0)));
        QTRY_VERIFY(field->hasActiveFocus());
        QObject *palette = view->findChild<QObject *>("searchPalette");
        QSignalSpy newChat(palette, SIGNAL(newChatRequested()));
        QSignalSpy closed(palette, SIGNAL(closeRequested()));
        type("qqqzzz");
        QTRY_COMPARE(visibleNamed(window.get(), "paletteNoMatches").size(), 1);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE(newChat.size(), 1);
        QCOMPARE(closed.size(), 1);
    }

    void shareTargetsAct()
    {
        const Conversation chat = chatAt("Trip", 60);
        vm().setConversations({chat});
        QVERIFY(show("Item { id: host; property var viewModel; property string conversationId; "
                     "ShareChatSheet { viewModel: host.viewModel; conversationId: host.conversationId } }",
                     {{"conversationId", JsonFields::uuidText(chat.id)}}));
        QTRY_COMPARE(visibleNamed(window.get(), "socialTarget").size(), 3);
        const auto labels = [&] {
            QStringList out;
            for (QQuickItem *label : visibleNamed(window.get(), "shareTargetLabel"))
                out << label->property("text").toString();
            return out;
        };
        QCOMPARE(labels(), (QStringList{"Copy chat", "X", "LinkedIn", "Reddit", "Export Markdown", "Export JSON"}));
        click(visibleNamed(window.get(), "socialTarget").at(0));
        QTRY_COMPARE(labels().mid(1, 3), (QStringList{"Soon", "LinkedIn", "Reddit"}));
        click(visibleNamed(window.get(), "socialTarget").at(1));
        QTRY_COMPARE(labels().mid(1, 3), (QStringList{"X", "Soon", "Reddit"}));
        QTRY_COMPARE(labels().mid(1, 3), (QStringList{"X", "LinkedIn", "Reddit"}));

        click(visibleNamed(window.get(), "copyChatTarget").first());
        QTRY_COMPARE(labels().first(), QString("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), ChatViewModel::exportConversationMarkdown(chat));
        QTRY_COMPARE(labels().first(), QString("Copy chat"));
    }

    void projectsGridAdaptsItsColumns()
    {
        QList<Project> projects;
        for (int i = 0; i < 7; ++i)
            projects << Project{QUuid::createUuid(), QString("Project %1").arg(i), QDateTime::currentDateTimeUtc().addSecs(i)};
        vm().setProjects(projects);
        QVERIFY(show("ProjectsView {}", {}, {1000, 600}));
        const auto columns = [&] {
            QSet<qreal> xs;
            for (QQuickItem *card : visibleNamed(window.get(), "projectCard"))
                xs.insert(card->mapToScene({0, 0}).x());
            return xs.size();
        };
        QTRY_COMPARE(columns(), 5);
        QCOMPARE(visibleNamed(window.get(), "projectCard").first()->width(), 182.4);
        view->setWidth(420);
        QTRY_COMPARE(columns(), 2);
        view->setWidth(200);
        QTRY_COMPARE(columns(), 1);
        QCOMPARE(visibleNamed(window.get(), "projectCard").first()->width(), 160.0);
    }

    void projectPageStartsAChatInTheProject()
    {
        const Project project{QUuid::createUuid(), "Garden", QDateTime::currentDateTimeUtc()};
        vm().setProjects({project});
        QVERIFY(show("ProjectDetailScreen {}", {{"projectId", JsonFields::uuidText(project.id)}, {"projectName", "Garden"}}));
        QTRY_COMPARE(visibleNamed(window.get(), "noChatsInProjectText").size(), 1);
        QSignalSpy open(view, SIGNAL(openChatRequested()));
        QQuickItem *newChat = visibleNamed(window.get(), "newChatInProjectRow").first();
        QCOMPARE(newChat->property("text").toString(), QString("New chat in Garden"));
        click(newChat);
        QCOMPARE(open.size(), 1);
        vm().setInputText("first words");
        vm().appendMessage(userMessage("first words"));
        vm().saveMessages();
        QTRY_COMPARE(visibleNamed(window.get(), "projectChatRow").size(), 1);
        QCOMPARE(vm().conversations().first().projectId, std::optional(project.id));
        QTRY_VERIFY(visibleNamed(window.get(), "noChatsInProjectText").isEmpty());
    }

    void markKeepsItsColoursInBothPalettes()
    {
        for (const auto theme : {AppearanceSettings::AppTheme::Light, AppearanceSettings::AppTheme::Dark}) {
            AppearanceSettings::shared().setTheme(theme);
            QVERIFY(show("Item { property var viewModel; TavoMark { size: 100 } }", {}, {120, 120}));
            const QImage image = window->grabWindow();
            QCOMPARE(image.pixelColor(20, 50).rgb(), QColor("#F17455").rgb());  // the square
            QCOMPARE(image.pixelColor(50, 50).rgb(), QColor("#FFFFFF").rgb());  // the glyph
        }
    }
};

OVRI_TEST(SidebarViewsTest);
#include "tst_sidebarviews.moc"
