#include "QmlViewHarness.h"
#include "app/AppFont.h"
#include "app/ChatStoreFixture.h"
#include "app/ViewValues.h"
#include "chat/CompareSlot.h"
#include "chat/CompareViewModel.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

// The pages set in the desktop's font or in the application's faces get every font they draw from AppFont.
// A font made without a family takes the application's default font: the test gives that default a family
// of its own, so every text drawn in it shows up.
class ViewFontsTest : public QObject {
    Q_OBJECT
    QmlViewHarness view;
    QFont defaultFont;

    static bool isText(const QQuickItem *item)
    {
        return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
    }

    // The families AppFont gives: its two faces in every weight the views use, and the desktop's fonts.
    static QStringList appFontFamilies()
    {
        QStringList families{AppFont::system(13).family(), AppFont::systemMono(13).family()};
        for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold})
            families << AppFont::sans(13, weight).family() << AppFont::mono(13, weight).family();
        return families;
    }

    // The shown texts under `item` drawn in a family AppFont does not give, each with that family.
    static QStringList textsInOtherFaces(const QQuickItem *item)
    {
        QStringList found;
        if (!item->isVisible())
            return found;
        if (isText(item)) {
            const QString family = item->property("font").value<QFont>().family();
            if (!appFontFamilies().contains(family))
                found << item->property("text").toString() + " (" + family + ")";
        }
        for (const QQuickItem *child : item->childItems())
            found << textsInOtherFaces(child);
        return found;
    }

    // The number of shown texts under `item`, so that a check over none of them cannot pass.
    static int shownTexts(const QQuickItem *item)
    {
        if (!item->isVisible())
            return 0;
        int count = isText(item) && !item->property("text").toString().isEmpty();
        for (const QQuickItem *child : item->childItems())
            count += shownTexts(child);
        return count;
    }

    void expectAppFontsOnly(int atLeast)
    {
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        QQuickItem *content = view.window()->contentItem();
        QVERIFY2(shownTexts(content) >= atLeast, qPrintable(QString::number(shownTexts(content))));
        const QStringList others = textsInOtherFaces(content);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(", ")));
    }

private slots:
    void init()
    {
        defaultFont = QGuiApplication::font();
        QGuiApplication::setFont(QFont(QStringLiteral("Face Nobody Asked For")));
    }

    void cleanup() { QGuiApplication::setFont(defaultFont); }

    void projectPagesAskAppFontForTheirFonts()
    {
        ChatStoreFixture store;
        QVERIFY(view.show("ProjectsView { }", {{"viewModel", QVariant::fromValue(&store.vm())}}, {900, 600}));
        QTRY_VERIFY(view.item("emptyStateNewProjectButton"));
        expectAppFontsOnly(3); // the empty state with its button

        const Project garden = store.vm().createProject("Garden");
        store.vm().setConversations({storedChat("Seeds to order", "2026-01-02T00:00:00Z", garden.id)});
        QVERIFY(view.show("ProjectsView { }", {{"viewModel", QVariant::fromValue(&store.vm())}}, {900, 600}));
        QTRY_VERIFY(view.item("headerNewProjectButton"));
        expectAppFontsOnly(4); // the title, the button and a card's name and count

        QVERIFY(view.show("ProjectDetailScreen { }",
                          {{"viewModel", QVariant::fromValue(&store.vm())}, {"projectId", ViewValues::of(garden.id)},
                           {"projectName", "Garden"}},
                          {900, 600}));
        QTRY_VERIFY(view.item("projectDetailName"));
        expectAppFontsOnly(3); // the name, the new-chat row and the chat
    }

    void composerChipsAndMenuRowsAskAppFontForTheirFonts()
    {
        QVERIFY(view.show("Column { spacing: 8\n"
                          "  PendingAttachmentChip { fileName: \"notes.pdf\"; kind: \"file\"; storedFileName: \"\" }\n"
                          "  MessageFileChip { fileName: \"report.csv\" }\n"
                          "  AttachmentMenuRow { width: 260; symbol: \"paperclip\"; title: \"Add photos & files\" }\n"
                          "}",
                          {}, {400, 300}));
        expectAppFontsOnly(4);
    }

    void theCompareScreenAsksAppFontForItsFonts()
    {
        QQuickItem *screen = view.show("ModelCompareView { }", {}, {1100, 600});
        QVERIFY(screen);
        auto *vm = screen->findChild<CompareViewModel *>();
        QVERIFY(vm);
        vm->addSlot("gpt-5.5");
        vm->addSlot("sonnet-5");
        vm->setPrompt("Why is the sky blue?");
        CompareSlot *answered = vm->slotAt(0);
        const auto start = CompareSlot::Clock::now();
        answered->begin(start);
        answered->append(u"Light scatters.");
        answered->finish(start + std::chrono::seconds(2));
        QTRY_VERIFY(view.item("compareReply") && view.item("compareReply")->isVisible());
        expectAppFontsOnly(10); // header, prompt, both columns with the reply and its figures
    }
};

OVRI_TEST(ViewFontsTest);
#include "tst_viewfonts.moc"
