#include "app/ChatModelFixture.h"
#include "app/ChatStoreFixture.h"
#include "support/TestMain.h"
#include "views/window/palette/SearchPaletteModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

Conversation chat(const QString &title, int minutesAgo, const QList<ChatMessage> &messages)
{
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    return Conversation{QUuid::createUuid(), title, messages, at, at};
}

ChatMessage reply(const QString &text, bool isError = false)
{
    return ChatMessage{.content = text, .isUser = false, .isError = isError};
}

// The palette's entries as "Section|title|subtitle" lines ("-" for none).
QStringList entries(const SearchPaletteModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        const QVariant subtitle = at.data(SearchPaletteModel::SubtitleRole);
        out << at.data(SearchPaletteModel::SectionTitleRole).toString() + "|" + at.data(SearchPaletteModel::TitleRole).toString()
                   + "|" + (subtitle.isValid() ? subtitle.toString() : "-");
    }
    return out;
}

QStringList titles(const SearchPaletteModel &model)
{
    QStringList out;
    for (const PaletteItem &item : model.items())
        out << item.title;
    return out;
}

const QStringList settingsTitles{"General", "Custom Instructions", "Appearance", "Shortcuts", "Privacy", "Statistics"};

// A palette over a chat view model with its own stores and a few chats, newest first: "Trip plans"
// (answered), "Recipes" (no answer yet), "Broken" (its reply is an error).
struct PaletteFixture {
    ChatModelFixture models;
    ChatViewModel &vm = models.start();
    AppearanceSettings appearance{*models.defaults};
    SearchPaletteModel palette;
    QAbstractItemModelTester tester{&palette, QAbstractItemModelTester::FailureReportingMode::QtTest};

    PaletteFixture()
    {
        vm.setConversations({
            chat("Broken", 30, {userMessage("why?"), reply("Server said no", true)}),
            chat("Trip plans", 1, {userMessage("Where to go"), reply(""), reply("Try the Alps in spring.")}),
            chat("Recipes", 10, {userMessage("Pasta ideas")}),
        });
        palette.setAppearance(&appearance);
        palette.setViewModel(&vm);
    }
};

} // namespace

// The search palette's entries, sections, highlight and what each entry does.
class SearchPaletteTest : public QObject {
    Q_OBJECT
private slots:
    void emptyQueryListsEveryChatAndTheSettings()
    {
        PaletteFixture f;
        const QStringList expected = QStringList{"|New chat|-", "Chats|Trip plans|Try the Alps in spring.",
                                                 "|Recipes|-", "|Broken|Server said no", "Settings|General|-"}
                                     + QStringList{"|Custom Instructions|-", "|Appearance|-", "|Shortcuts|-",
                                                   "|Privacy|-", "|Statistics|-"};
        QCOMPARE(entries(f.palette), expected);
        QVERIFY(!f.palette.showsNoMatches());
        f.palette.setSearchText(" \t ");
        QCOMPARE(entries(f.palette), expected);
        QVERIFY(!f.palette.showsNoMatches());
    }

    void chatsAreFoundByAnyMessageAndFollowChanges()
    {
        PaletteFixture f;
        f.palette.setSearchText("  ALPS ");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Trip plans"}));
        // Typing on narrows the search; a chat that changed meanwhile is read again.
        f.palette.setSearchText("a");
        QCOMPARE(titles(f.palette).mid(0, 4), (QStringList{"New chat", "Trip plans", "Recipes", "Broken"}));
        f.palette.setSearchText("pa");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Recipes"}));
        QList<Conversation> chats = f.vm.conversations();
        chats[0].messages.append(reply("We could also try Paris."));
        f.vm.setConversations(chats);
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Recipes", "Broken"}));
        f.palette.setSearchText("pasta");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Recipes"}));
        f.palette.setSearchText("p");
        QVERIFY(titles(f.palette).contains("Trip plans"));
    }

    void settingsAreFoundByTitleOnly()
    {
        PaletteFixture f;
        f.palette.setSearchText("settings");
        QCOMPARE(titles(f.palette), QStringList{"New chat"});
        QVERIFY(f.palette.showsNoMatches());
        f.palette.setSearchText("PRIV");
        QCOMPARE(entries(f.palette), (QStringList{"|New chat|-", "Settings|Privacy|-"}));
    }

    void atMostSixModelsByNicknameNameOrId()
    {
        PaletteFixture f;
        QList<APIModel> models;
        for (int i = 1; i <= 8; ++i)
            models << APIModel{QString("vendor/m%1").arg(i), QString("Model %1").arg(i)};
        models << APIModel{"only-in-id-xyz", QString("Plain")} << APIModel{"nick-me", QString("Unnamed")};
        f.vm.setAvailableModels(models);
        f.palette.setSearchText("model ");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Model 1", "Model 2", "Model 3", "Model 4", "Model 5", "Model 6"}));
        QCOMPARE(entries(f.palette).at(1), QString("Switch model|Model 1|-"));

        f.palette.setSearchText("xyz");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Plain"}));

        f.models.preferences->setNickname(QString("  Speedy  "), "nick-me");
        f.palette.setSearchText("speedy");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Speedy"}));

        QSignalSpy closed(&f.palette, &SearchPaletteModel::closeRequested);
        f.palette.moveDown();
        f.palette.activateSelection();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(f.vm.selectedModel(), QString("nick-me"));
        QCOMPARE(f.models.defaults->value("selected_model_id").toString(), QString("nick-me"));
    }

    void themesForPartsOfTheirKeywords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("listed");
        for (const char *query : {"t", "the", "app", "dar", "light", "APPEARANCE"})
            QTest::newRow(query) << QString(query) << true;
        QTest::newRow("two words") << "dark theme" << false;
        QTest::newRow("longer than a keyword") << "themes" << false;
    }

    void themesForPartsOfTheirKeywords()
    {
        QFETCH(QString, query);
        QFETCH(bool, listed);
        PaletteFixture f;
        f.appearance.setTheme(AppearanceSettings::AppTheme::Dark);
        f.palette.setSearchText(query);
        QList<PaletteItem> themes;
        for (const PaletteItem &item : f.palette.items())
            if (item.kind == PaletteItem::Kind::setTheme)
                themes << item;
        QCOMPARE(themes.size(), listed ? 3 : 0);
        if (!listed)
            return;
        QCOMPARE(themes.at(0).title, QString("Light theme"));
        QCOMPARE(themes.at(1).icon, QString("checkmark.circle.fill"));
        QCOMPARE(themes.at(2).icon, QString("circle"));
        f.palette.activate(int(f.palette.items().indexOf(themes.at(0))));
        QCOMPARE(f.appearance.theme(), AppearanceSettings::AppTheme::Light);
        QCOMPARE(f.palette.items().at(f.palette.items().size() - 3).icon, QString("checkmark.circle.fill"));
    }

    void arrowsWrapAndTypingReturnsToNewChat()
    {
        PaletteFixture f;
        const int last = f.palette.count() - 1;
        f.palette.moveUp();
        QCOMPARE(f.palette.selectedIndex(), last);
        f.palette.moveDown();
        QCOMPARE(f.palette.selectedIndex(), 0);
        f.palette.moveDown();
        f.palette.moveDown();
        f.palette.setSearchText("r");
        QCOMPARE(f.palette.selectedIndex(), 0);

        // Entries removed elsewhere leave the highlight outside the list: Return does nothing, an arrow
        // brings it back.
        f.palette.setSelectedIndex(f.palette.count() + 4);
        QSignalSpy closed(&f.palette, &SearchPaletteModel::closeRequested);
        f.palette.activateSelection();
        QCOMPARE(closed.size(), 0);
        f.palette.moveDown();
        QVERIFY(f.palette.selectedIndex() >= 0 && f.palette.selectedIndex() < f.palette.count());
    }

    void activationClosesFirstThenActs()
    {
        PaletteFixture f;
        QStringList heard;
        connect(&f.palette, &SearchPaletteModel::closeRequested, [&] { heard << "close"; });
        connect(&f.palette, &SearchPaletteModel::newChatRequested, [&] { heard << "new chat"; });
        connect(&f.palette, &SearchPaletteModel::conversationChosen, [&](const QString &id) { heard << "chat " + id; });
        connect(&f.palette, &SearchPaletteModel::settingsPageChosen,
                [&](const QVariant &page) { heard << "settings " + (page.isValid() ? page.toString() : "(none)"); });

        f.palette.setSearchText("nothing matches this");
        QVERIFY(f.palette.showsNoMatches());
        f.palette.activateSelection();
        f.palette.setSearchText("general");
        f.palette.activate(1);
        f.palette.setSearchText("appearance");
        f.palette.activate(1);
        f.palette.setSearchText("trip");
        f.palette.activate(1);
        const QString tripId = JsonFields::uuidText(f.vm.sortedConversations().first().id);
        QCOMPARE(heard, (QStringList{"close", "new chat", "close", "settings (none)", "close", "settings appearance",
                                     "close", "chat " + tripId}));
    }
};

OVRI_TEST(SearchPaletteTest);
#include "tst_searchpalette.moc"
