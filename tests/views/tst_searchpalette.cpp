/*
 * Builds small chat stores in memory, sets queries on a palette model above them and compares the
 * rows that come out, so ordering, matching and activation are checked through the model's public
 * interface. A shared fixture ties the stores, the chat view model, the theme settings and the
 * palette together and lets Qt's model tester watch the palette during a test. Two helpers flatten
 * the rows to strings, one with section and subtitle, one with titles alone. Activation tests go
 * on to read the signals, the view model and the saved defaults to see what an entry did.
 */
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
    // Both dates get this one value, so a smaller minutesAgo is a newer chat and the expected
    // orders below can be read straight from the numbers.
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    return Conversation{QUuid::createUuid(), title, messages, at, at};
}

// An answer from the other side of the chat; isError marks one that carries a failure text
// instead.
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
        // An invalid subtitle prints as "-" while a valid but empty one prints as nothing, so a
        // row with no subtitle can be told from a row with a blank one.
        const QVariant subtitle = at.data(SearchPaletteModel::SubtitleRole);
        // A section's title is expected on its first row and is empty on the rows after it:
        // "Chats|Trip plans|…" is followed by "|Recipes|-".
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
    // Members are built in this order and destroyed in reverse. The view model and the appearance
    // settings both use what this one owns, and the palette is given pointers to them, so it must
    // be declared after them and go first.
    ChatModelFixture models;
    ChatViewModel &vm = models.start();
    AppearanceSettings appearance{*models.defaults};
    SearchPaletteModel palette;
    // Checks the palette's row signals and indexes at each change and reports a broken model as a
    // test failure, even in tests that look only at titles.
    QAbstractItemModelTester tester{&palette, QAbstractItemModelTester::FailureReportingMode::QtTest};

    PaletteFixture()
    {
        // The chats are handed over out of order (30, 1 and 10 minutes old), so a newest-first
        // list shows that the palette orders them itself. "Trip plans" has an empty reply before
        // the real one, so a subtitle taken from the first reply would come out blank.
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
        // A query of white space alone counts as no query: the same full list, and no notice that
        // nothing matched.
        f.palette.setSearchText(" \t ");
        QCOMPARE(entries(f.palette), expected);
        QVERIFY(!f.palette.showsNoMatches());
    }

    void chatsAreFoundByAnyMessageAndFollowChanges()
    {
        PaletteFixture f;
        // The query is trimmed and compared without regard to case; the word stands in the last
        // reply, not in the title. "New chat" stays whatever is typed.
        f.palette.setSearchText("  ALPS ");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Trip plans"}));
        // Typing on narrows the search; a chat that changed meanwhile is read again.
        f.palette.setSearchText("a");
        // The list is cut to four rows because settings such as "General" hold an "a" too.
        // "Broken" is found through "Server said no", so the text of an error reply is searched as
        // well.
        QCOMPARE(titles(f.palette).mid(0, 4), (QStringList{"New chat", "Trip plans", "Recipes", "Broken"}));
        f.palette.setSearchText("pa");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Recipes"}));
        QList<Conversation> chats = f.vm.conversations();
        // Index 0 is "Broken", as the view model keeps the order it was given. The dates are left
        // alone, so the chat enters the results in its old place, after "Recipes".
        chats[0].messages.append(reply("We could also try Paris."));
        f.vm.setConversations(chats);
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Recipes", "Broken"}));
        f.palette.setSearchText("pasta");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Recipes"}));
        // A shorter query has to bring chats back: "Trip plans" dropped out at "pa" but holds a
        // "p", so the narrowed results can't be reused here.
        f.palette.setSearchText("p");
        QVERIFY(titles(f.palette).contains("Trip plans"));
    }

    // Chats are found by the lower case of their title or text holding the lower case of the query, in
    // every script and whether the text is a title, a message kept as it is or one kept compressed: no
    // folding beyond lower case (ß is not ss, a final sigma is not a sigma, accents and widths stay).
    void chatsAreFoundInEveryScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        const auto row = [](const char *name, const QString &text, const QString &query, bool found) {
            QTest::newRow(name) << text << query << found;
        };
        row("accent, other case", "Café au lait", "CAFÉ", true);
        row("accent missing", "Café au lait", "cafe", false);
        // The text spells é as e plus a combining accent and the query as one character; nothing
        // is normalised before the comparison, so they differ.
        row("accent decomposed", "Cafe\u0301 au lait", "café", false);
        row("accents, capitals", "Crème Brûlée", "BRÛLÉE", true);
        row("dotted capital I", "İstanbul'da", "İSTANBUL", true);
        // İ lowers to two characters, i and U+0307. The text becomes "i̇stanbul", where the dot
        // stands between i and s, so plain "istanbul" isn't in it, while "i", "stanbul" and the
        // dot with "st" are.
        row("dotted capital I is i and a dot", "İstanbul'da", "istanbul", false);
        row("after the dotted I", "İstanbul'da", "stanbul", true);
        row("i and a dot above", "İstanbul'da", "i\u0307s", true);
        row("dotted i before the dot", "İstanbul'da", "i", true);
        row("dot above alone", "İstanbul'da", "\u0307st", true);
        row("capital I is not dotless", "ISPARTA", "ısparta", false);
        row("dotless i is not I", "ılık su", "ILIK", false);
        row("dotless i", "ılık su", "ılık", true);
        row("capital I is i", "Işık", "işık", true);
        row("capital I, dotless query", "Işık", "ışık", false);
        row("sharp s is not ss", "Straße", "STRASSE", false);
        row("capital sharp s", "Straße", "STRAẞE", true);
        row("ss is not sharp s", "GROSSE", "große", false);
        row("sharp s alone", "Straße", "ß", true);
        // Lowering goes character by character: Σ becomes σ even at the end of a word, so "ΟΔΟΣ"
        // gives "οδοσ", which doesn't hold "οδος". The same happens to a query in capitals two
        // rows on, against a text that already has ς.
        row("capital sigma is not final", "ΟΔΟΣ", "οδος", false);
        row("capital sigma", "ΟΔΟΣ", "ΟΔΟΣ", true);
        row("final sigma", "Λόγος", "λόγος", true);
        row("final sigma, capital query", "Λόγος", "ΛΌΓΟΣ", false);
        row("sigmas of capitals", "ΣΟΦΊΑ ΣΑΣ", "σας", false);
        row("kana and kanji", "東京の天気", "京の", true);
        row("other kanji", "東京の天気", "大阪", false);
        row("full width", "ＡＢＣ全角", "ａｂｃ", true);
        row("full width is not ASCII", "ＡＢＣ全角", "abc", false);
        row("emoji and words", "Party 🎉 tonight", "🎉 TO", true);
        row("other emoji", "Party 🎉 tonight", "🎊", false);
        // Matching works on UTF-16 units. 🎉 is the pair D83C DF89, so its first half alone is
        // found; 🎊 shares that half and differs in the second, which is why the row above isn't
        // found.
        row("half an emoji", "Party 🎉 tonight", QString(QChar(0xD83C)), true);
        row("skin tone", "👍🏽 fine", "🏽", true);
        row("mixed case, spaces about", "Summer GARDEN party", "  garden PARTY\t", true);
        row("spaces within", "Summer GARDEN party", "summer  garden", false);
        // These letters are surrogate pairs, so they have to be lowered as whole code points;
        // lowering each half by itself would leave them unchanged and miss the match.
        row("beyond the BMP", "𐐀𐐁 Deseret", "𐐨𐐩", true);
        row("kelvin sign", "5 \u212A cold", "5 k", true);
        row("cyrillic", "МОСКВА-река", "москва-РЕКА", true);
        row("digraph", "Ǆemal", "ǆ", true);
        row("title-case digraph", "ǅemal", "ǆe", true);
    }

    void chatsAreFoundInEveryScript()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, found);
        ChatModelFixture models;
        ChatViewModel &vm = models.start();
        const QString padding(200, QLatin1Char('~')); // long enough to be kept compressed
        // The text follows the padding here and precedes it in "№1", so a match is needed at
        // either end of a long message. No query holds a "~", so the padding can't match by
        // itself.
        QList<ChatMessage> compressed{userMessage("Hello"), reply(padding + QLatin1Char(' ') + text)};
        compressed = withCompressedText(compressed);
        // Without this check a message that stayed uncompressed would still pass, and the
        // compressed path would go untested.
        QVERIFY(compressed.at(1).content.isCompressed());
        vm.setConversations({
            chat(text, 1, {userMessage("Hello")}),
            chat("№1", 2, {userMessage("Hello"), reply(text + QLatin1Char(' ') + padding)}),
            chat("№2", 3, compressed),
        });
        SearchPaletteModel palette;
        palette.setViewModel(&vm);
        palette.setSearchText(query);
        QStringList chats;
        // Settings and other entries may match a short query such as "i" as well, so chats are
        // picked out by kind before comparing.
        for (const PaletteItem &item : palette.items())
            if (item.kind == PaletteItem::Kind::conversation)
                chats << item.title;
        QCOMPARE(chats, found ? (QStringList{text, "№1", "№2"}) : QStringList());
    }

    void settingsAreFoundByTitleOnly()
    {
        PaletteFixture f;
        // The word is the section's heading, not an entry's title, so it finds nothing. "New chat"
        // doesn't count as a match: it is listed while the notice shows.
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
        // Eight models match, two above the limit, so the list has to stop after "Model 6". The
        // ids don't contain "model", which leaves the name as the reason for the match.
        for (int i = 1; i <= 8; ++i)
            models << APIModel{QString("vendor/m%1").arg(i), QString("Model %1").arg(i)};
        models << APIModel{"only-in-id-xyz", QString("Plain")} << APIModel{"nick-me", QString("Unnamed")};
        f.vm.setAvailableModels(models);
        f.palette.setSearchText("model ");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Model 1", "Model 2", "Model 3", "Model 4", "Model 5", "Model 6"}));
        QCOMPARE(entries(f.palette).at(1), QString("Switch model|Model 1|-"));

        f.palette.setSearchText("xyz");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Plain"}));

        // The nickname is shown trimmed and takes the place of the name "Unnamed" as the entry's
        // title.
        f.models.preferences->setNickname(QString("  Speedy  "), "nick-me");
        f.palette.setSearchText("speedy");
        QCOMPARE(titles(f.palette), (QStringList{"New chat", "Speedy"}));

        QSignalSpy closed(&f.palette, &SearchPaletteModel::closeRequested);
        // Each new query puts the highlight on "New chat", so one step down reaches the model.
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
        // Each of these is contained in a single keyword. The two rows after the loop fail because
        // a keyword must hold the whole query: "dark theme" spans two words and "themes" is longer
        // than the word it resembles.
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
        // Dark is the second theme listed, so the check mark is expected in the middle and can't
        // be confused with a default on the first row.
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
        // The query is unchanged, so the mark has to move by itself when the theme changes. The
        // themes are the last three entries, which makes size() - 3 the light one.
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
        // Set up after the highlight was pushed out of range, so the count of zero covers just the
        // activation that follows.
        QSignalSpy closed(&f.palette, &SearchPaletteModel::closeRequested);
        f.palette.activateSelection();
        QCOMPARE(closed.size(), 0);
        f.palette.moveDown();
        // Which row the arrow lands on is left open; being inside the list is the rule.
        QVERIFY(f.palette.selectedIndex() >= 0 && f.palette.selectedIndex() < f.palette.count());
    }

    void activationClosesFirstThenActs()
    {
        PaletteFixture f;
        // The connections are direct, so signals land here in the order they are sent. The palette
        // must ask to close before it reports the choice.
        QStringList heard;
        connect(&f.palette, &SearchPaletteModel::closeRequested, [&] { heard << "close"; });
        connect(&f.palette, &SearchPaletteModel::newChatRequested, [&] { heard << "new chat"; });
        connect(&f.palette, &SearchPaletteModel::conversationChosen, [&](const QString &id) { heard << "chat " + id; });
        connect(&f.palette, &SearchPaletteModel::settingsPageChosen,
                [&](const QVariant &page) { heard << "settings " + (page.isValid() ? page.toString() : "(none)"); });

        f.palette.setSearchText("nothing matches this");
        QVERIFY(f.palette.showsNoMatches());
        // With no match the highlight rests on "New chat", so Return starts a chat.
        f.palette.activateSelection();
        f.palette.setSearchText("general");
        // Row 1 is the first entry below "New chat". The general page is sent as an invalid
        // variant, not as a name, unlike "appearance" below.
        f.palette.activate(1);
        f.palette.setSearchText("appearance");
        f.palette.activate(1);
        f.palette.setSearchText("trip");
        f.palette.activate(1);
        // "Trip plans" is the newest chat, so it comes first in the sorted list.
        const QString tripId = JsonFields::uuidText(f.vm.sortedConversations().first().id);
        QCOMPARE(heard, (QStringList{"close", "new chat", "close", "settings (none)", "close", "settings appearance",
                                     "close", "chat " + tripId}));
    }
};

OVRI_TEST(SearchPaletteTest);
#include "tst_searchpalette.moc"
