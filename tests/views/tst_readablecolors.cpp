/*
 * Checks that text and control colours have enough contrast with what lies under them, in the
 * light and the dark palette. One table takes each faint designed colour, compares it with its
 * adjusted form in ThemePalette and finds the item that draws it; a second pairs the text colours
 * with the fills they appear on. Two further tests cover highlighted code and the accent colours.
 * Translucent colours are first flattened onto their surface with composited(), since a contrast
 * ratio is a matter of the colours finally seen. Views are shown through QmlViewHarness after the
 * shared theme has been set.
 */
#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/AccentColorOption.h"
#include "app/AppearanceSettings.h"
#include "app/ThemeColors.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/controls/FixedColors.h"
#include "views/controls/ReadableColor.h"
#include "views/controls/Theme.h"
#include "views/controls/ThemePalette.h"

#include <QQuickTextDocument>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
// Replaces the alpha, it does not multiply it: a colour that is already translucent loses its own
// value. A caller that wants to keep that has to pass the product. The colour is taken by value,
// so the caller's stays as it was.
QColor withOpacity(QColor colour, float opacity)
{
    colour.setAlphaF(opacity);
    return colour;
}

// What an item draws in: its colour at its own opacity.
QColor drawnColour(const QQuickItem *item)
{
    // The item's opacity takes the place of the colour's alpha, and the opacity of its ancestors
    // is not counted.
    return withOpacity(item->property("color").value<QColor>(), item->opacity());
}
} // namespace

// The designed colours that were too faint on their backgrounds: each is made just readable, no more, in
// its own hue, and the views draw it.
class ReadableColorsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    // The settings are shared by the whole process and this runs after each table row, so a row's
    // theme or accent does not reach the next one.
    void cleanup()
    {
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Dark);
        AppearanceSettings::shared().setAccentColorId("default");
    }

    // Each row names a ThemePalette property, the designed colour, the fill behind it, the ratio
    // to reach, a snippet that shows the colour and the object name of the item drawing it. The
    // rows are made once per palette.
    void faintColoursReachTheirContrast_data()
    {
        QTest::addColumn<AppearanceSettings::AppTheme>("theme");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QColor>("designed");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("drawnBy");

        const auto rows = [](const char *paletteName, AppearanceSettings::AppTheme theme, const ThemeColors &palette) {
            using ReadableColor::composited;
            // Starts a row with its first two columns; the caller streams the other five in the
            // order the columns were added. The types must match too: a plain literal is stored as
            // a QString, which suits drawnBy, while qml has to be wrapped in QByteArray.
            const auto row = [&](const char *role) -> QTestData & {
                return QTest::addRow("%s %s", paletteName, role) << theme << QByteArray(role);
            };
            const QColor amber = FixedColors::amber();
            const QColor green = FixedColors::systemGreen();
            // The badge lies on a selected sidebar row, so there are three layers. They are
            // flattened from the bottom: the selection onto the sidebar, then amber at 14 % onto
            // the result.
            row("betaBadgeText") << amber
                                 << composited(withOpacity(amber, 0.14f),
                                               composited(palette.backgroundSelected, palette.backgroundSidebar))
                                 << 4.5 << QByteArray("BetaBadge {}") << "betaBadgeText";
            row("onlineBadgeText") << green << composited(withOpacity(green, 0.16f), palette.backgroundElevated) << 4.5
                                   << QByteArray("LivePanels { width: 900; feed: StatisticsLiveFeed {} }")
                                   << "badgeText";
            // The designed placeholder is itself translucent. The test flattens it onto this
            // background before it measures anything.
            row("modelIDsPlaceholder") << withOpacity(palette.textTertiary, 0.6f) << palette.backgroundInput << 4.5
                                       << QByteArray("ModelIDsBox { width: 300; placeholder: \"gpt-4o\" }")
                                       << "modelIDsPlaceholder";
            // The track is the shape of a control and not text, so 3:1 is asked of it instead of
            // 4.5:1.
            row("switchTrackOff") << palette.borderMedium << palette.backgroundElevated << 3.0
                                  << QByteArray("OvriSwitch {}") << "switchTrack";
            // A status capsule on a card, filled with its text's colour at 14 %: the colour as drawn.
            const ThemePalette readable(palette);
            // The fill depends on the text colour passed in: making the text lighter or darker
            // also shifts what it is read against. That is why the readable colour, not the
            // designed one, is passed for textTertiary and destructive.
            const auto ownTintOnCard = [&](const QColor &text) {
                return composited(withOpacity(text, 0.14f), palette.backgroundElevated);
            };
            // Each faint text role and fixed colour as text against the fill it falls furthest short on.
            const bool dark = theme == AppearanceSettings::AppTheme::Dark;
            // The fill that is hardest for this role differs by palette: its own tint on a card in
            // the dark one, the secondary chip in the light one.
            row("textTertiary") << palette.textTertiary
                                << (dark ? ownTintOnCard(readable.textTertiary()) : palette.backgroundChipSecondary)
                                << 4.5 << QByteArray("OvriTextField { width: 200; placeholderText: \"Name\" }")
                                << "fieldPlaceholder";
            // Serves two roles: with "tooBig" for %1 the badge draws the destructive colour, with
            // "tight" the amber one. replace() changes its object in place, so each use works on a
            // copy.
            const QByteArray fitBadge = "ModelFitBadge { fit: ({ verdict: \"%1\", symbol: \"checkmark.circle.fill\","
                                        " headline: \"Fits\", detail: \"\" }) }";
            // One role drawn by two views. The rows are added directly, not through row(), because
            // their names need a suffix to stay apart: "light destructive" and "light destructive
            // (a menu entry)". The first entry spells out std::tuple, which gives the braced
            // second one its type.
            for (const auto &[drawnIn, qml, drawnBy] :
                 {std::tuple{"", QByteArray(fitBadge).replace("%1", "tooBig"), "fitBadgeText"},
                  {" (a menu entry)", QByteArray("OvriMenuItem { destructive: true; text: \"Delete\" }"), "menuItemLabel"}})
                QTest::addRow("%s destructive%s", paletteName, drawnIn)
                    << theme << QByteArray("destructive") << palette.destructive << ownTintOnCard(readable.destructive())
                    << 4.5 << qml << QString(drawnBy);
            // The other way round from the rows above: the colour under test is the fill, and the
            // white label is in the background column. A contrast ratio is the same in both
            // directions.
            row("destructiveFill") << palette.destructive << FixedColors::white() << 4.5
                                   << QByteArray("Item { DialogButton { objectName: \"delete\"; x: 600; y: 500;"
                                                 " style: \"destructive\"; text: \"Delete\" } }")
                                   << "deleteFill";
            row("greenText") << green << (dark ? palette.backgroundElevated : palette.backgroundCodeHeader) << 4.5
                             << QByteArray("CostModelRow { width: 500; entry: ({ brand: \"openAI\", name: \"gpt-5\","
                                           " share: 1, tokens: \"1\", cost: \"$1\" }) }")
                             << "costFigure";
            // The tint is made from the designed amber, unlike the destructive rows, whose tint
            // follows the readable colour.
            row("amberText") << amber << ownTintOnCard(amber) << 4.5 << QByteArray(fitBadge).replace("%1", "tight")
                             << "fitBadgeText";
            // In both palettes the tag is measured on two layers, hover on a card in the dark one
            // and the subtle fill on the sidebar in the light one.
            row("orangeText") << FixedColors::systemOrange()
                              << (dark ? composited(palette.backgroundHover, palette.backgroundElevated)
                                       : composited(palette.backgroundSubtle, palette.backgroundSidebar))
                              << 4.5
                              << QByteArray("PluginStatusTag { connectionState: \"connected\"; hasNoTools: true }")
                              << "pluginNoToolsStatus";
            // The slot is a plain object with the properties a column reads. With isError set and
            // an error text given, the column shows the message whose colour is wanted here.
            row("redText") << FixedColors::systemRed() << palette.backgroundPrimary << 4.5
                           << QByteArray("CompareColumn { width: 400; height: 300; removable: false\n"
                                         " names: CompareModelNames {}\n"
                                         " slot: QtObject { property string modelId: \"kimi-k2\"; property string content;"
                                         " property bool isGenerating: false; property bool isError: true;"
                                         " property string errorText: \"Rate limited\"; property var tokensPerSecond;"
                                         " property var latencySeconds; property int generatedTokenCount: 0 } }")
                           << "compareErrorText";
            row("codeLineNumber") << withOpacity(palette.textTertiary, 0.7f) << palette.backgroundCode << 4.5
                                  << QByteArray("CodeViewer { width: 300; height: 200; workspace: WorkspacePanelModel {} }")
                                  << "lineNumbers";
            row("link") << palette.link << composited(palette.backgroundSelected, palette.backgroundSidebar) << 4.5
                        << QByteArray("LinkButton { text: \"Docs\" }") << "linkText";
        };
        rows("light", AppearanceSettings::AppTheme::Light, ThemeColors::light());
        rows("dark", AppearanceSettings::AppTheme::Dark, ThemeColors::dark());
    }

    // Measures the designed and the readable colour on the same background, then checks four
    // things: the ratio is reached, hue and saturation are kept, the change is the smallest
    // possible, and the view draws exactly this colour.
    void faintColoursReachTheirContrast()
    {
        QFETCH(AppearanceSettings::AppTheme, theme);
        QFETCH(QByteArray, role);
        QFETCH(QColor, designed);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        QFETCH(QByteArray, qml);
        QFETCH(QString, drawnBy);
        using ReadableColor::contrastRatio;

        // Built from the row's own colours and not from the shared theme, so the arithmetic does
        // not depend on the current settings.
        const ThemePalette palette(theme == AppearanceSettings::AppTheme::Light ? ThemeColors::light()
                                                                                : ThemeColors::dark());
        // The designed colour as the eye gets it, flattened to an opaque one. It is the reference
        // for ratio, hue and lightness below.
        const QColor shown = ReadableColor::composited(designed, background);
        // The role is looked up by name, so the text in the table must match a property of
        // ThemePalette exactly.
        const QColor readable = palette.property(role).value<QColor>();
        const double before = contrastRatio(shown, background);
        const double after = contrastRatio(readable, background);
        qInfo("%s: %s %.2f:1 -> %s %.2f:1", QTest::currentDataTag(), qPrintable(shown.name()), before,
              qPrintable(readable.name()), after);

        QVERIFY2(after >= minimum, qPrintable(QString::number(after)));
        // The designed colour's own hue and saturation, only lighter or darker.
        const QColor shownHsl = shown.toHsl();
        const QColor readableHsl = readable.toHsl();
        // The hue runs from 0 to 1 round the circle, so 0.01 allows 3.6 degrees, room for rounding
        // to 8-bit channels. A grey has the hue -1 in Qt; two greys therefore compare as equal.
        QVERIFY(qAbs(readableHsl.hslHueF() - shownHsl.hslHueF()) < 0.01);
        QVERIFY(qAbs(readableHsl.hslSaturationF() - shownHsl.hslSaturationF()) < 0.02);
        // Which of the two rules applies depends on the designed colour: one that already reaches
        // the minimum must come back unchanged, though flattened, and any other must have moved by
        // the least amount.
        if (before >= minimum) {
            QCOMPARE(readable, shown); // readable as designed: left alone
        } else {
            // The least change: one step of lightness back towards the designed colour falls short.
            const int back = readableHsl.lightness() < shownHsl.lightness() ? 1 : -1;
            // Lightness runs from 0 to 255. If the designed colour has 150 and the readable one
            // 120, back is +1 and 121 is tried, which must miss the minimum; from 100 up to 130 it
            // would be 129. rgb() rounds the trial to 8 bits a channel, like a colour on screen.
            const QColor lessChanged(
                QColor::fromHsl(shownHsl.hslHue(), shownHsl.hslSaturation(), readableHsl.lightness() + back).rgb());
            QVERIFY(contrastRatio(lessChanged, background) < minimum);
        }

        // The view draws it.
        AppearanceSettings::shared().setTheme(theme);
        // Made after the theme has been set, so the view is built in the palette that the numbers
        // above were worked out for.
        QmlViewHarness harness;
        QVERIFY(harness.show(qml, {}, {900, 700}, QmlViewHarness::Fit::None));
        QQuickItem *drawing = harness.item(drawnBy);
        QVERIFY(drawing);
        // Compared as #AARRGGBB text: the way a QColor stores its value does not matter, but a
        // difference in opacity does.
        QCOMPARE(drawnColour(drawing).name(QColor::HexArgb), readable.name(QColor::HexArgb));
    }

    // Each row is one text colour and one opaque fill it appears on, named after both, so a
    // failure tells the place. No view is built for these rows.
    void everyTextIsReadableWhereItIsDrawn_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");

        const auto rows = [](const char *paletteName, const ThemeColors &c) {
            using ReadableColor::composited;
            const ThemePalette palette(c);
            // Takes the colour itself, for white and the code tokens; row() below looks a role up
            // in the readable palette and passes it on to this.
            const auto colourRow = [&](const char *name, const QColor &text, const char *where, const QColor &background) {
                QTest::addRow("%s %s on %s", paletteName, name, where) << text << background;
            };
            const auto row = [&](const char *role, const char *where, const QColor &background) {
                colourRow(role, palette.property(role).value<QColor>(), where, background);
            };
            // The selection, subtle and hover fills are laid over the surface they appear on, so
            // one fill gives different backgrounds: the selection is flattened once onto the
            // sidebar and once onto the page.
            const QColor selectedInSidebar = composited(c.backgroundSelected, c.backgroundSidebar);
            const QColor selectedOnPage = composited(c.backgroundSelected, c.backgroundPrimary);
            const QColor subtlePanelOfSheet = composited(c.backgroundSubtle, c.backgroundElevated);
            const QColor hoveredMenuEntry = composited(c.backgroundHover, c.backgroundPopover);
            // A capsule filled with its own text colour at 14 % (a runner's status).
            const auto ownTint = [&](const QColor &text) {
                QColor fill = text;
                fill.setAlphaF(0.14f);
                return composited(fill, c.backgroundPrimary);
            };
            // Three roles on twelve surfaces make 36 rows for each palette. A new general surface
            // belongs in this loop, so that all three roles are tried on it.
            for (const char *role : {"textPrimary", "textSecondary", "textTertiary"}) {
                row(role, "the page", c.backgroundPrimary);
                row(role, "the sidebar", c.backgroundSidebar);
                row(role, "a card or sheet", c.backgroundElevated);
                row(role, "a popover", c.backgroundPopover);
                row(role, "a selected row in the sidebar", selectedInSidebar);
                row(role, "a selected row on a page", selectedOnPage);
                row(role, "a subtle panel of a sheet", subtlePanelOfSheet);
                row(role, "a chip", c.backgroundChip);
                row(role, "a secondary chip", c.backgroundChipSecondary);
                row(role, "a field", c.backgroundInputSecondary);
                row(role, "a code header", c.backgroundCodeHeader);
                row(role, "a chart", c.backgroundChart);
            }
            // From here on a role is paired only with particular fills, not with the whole set
            // above.
            row("textPrimary", "the user's bubble", c.userBubble);
            row("textSecondary", "a menu entry under the pointer", hoveredMenuEntry);
            row("textTertiary", "code (a comment, a line number)", c.backgroundCode);
            row("textTertiary", "its own tint", ownTint(palette.textTertiary()));
            row("textCode", "code", c.backgroundCode);
            // The first entry spells out std::pair so that the braced ones after it get the same
            // type.
            for (const auto &[where, background] : {std::pair{"the page", c.backgroundPrimary},
                                                    {"a card", c.backgroundElevated},
                                                    {"a chip", c.backgroundChip},
                                                    {"a secondary chip", c.backgroundChipSecondary},
                                                    {"a menu entry under the pointer", hoveredMenuEntry}})
                row("destructive", where, background);
            for (const auto &[where, background] : {std::pair{"the page", c.backgroundPrimary},
                                                    {"a card", c.backgroundElevated},
                                                    {"a selected row in the sidebar", selectedInSidebar},
                                                    {"a selected row on a page", selectedOnPage},
                                                    {"a code header", c.backgroundCodeHeader}})
                row("link", where, background);

            // A status capsule on a card, filled with `tint` at 14 %.
            const auto tintOnCard = [&](const QColor &tint) {
                return composited(withOpacity(tint, 0.14f), c.backgroundElevated);
            };
            // The tint is made from the readable colour being tested, so text and fill change
            // together when the palette does.
            row("textTertiary", "its own tint on a card (\"Not installed\")", tintOnCard(palette.textTertiary()));
            row("destructive", "its own tint on a card (too big to download)", tintOnCard(palette.destructive()));
            row("codeLineNumber", "code", c.backgroundCode);
            // The button's fill is the background here and its white label the text.
            colourRow("white", FixedColors::white(), "the destructive button", palette.destructiveFill());
            // At 90 % a tenth of the sheet shows through the fill, which shifts the ratio, so this
            // state needs a row of its own.
            colourRow("white", FixedColors::white(), "the destructive button under the pointer",
                      composited(withOpacity(palette.destructiveFill(), 0.9f), c.backgroundElevated));
            for (const auto &[where, background] : {std::pair{"a card (a cost)", c.backgroundElevated},
                                                    {"a code header (\"Copied\")", c.backgroundCodeHeader},
                                                    {"its tint on a card (fits, installed)", tintOnCard(FixedColors::systemGreen())}})
                row("greenText", where, background);
            row("amberText", "its tint on a card (a tight fit)", tintOnCard(FixedColors::amber()));
            // For the context badge the chip's own alpha is multiplied in, because withOpacity()
            // would otherwise overwrite it: a chip with alpha 0.5 ends up at 0.6 * 0.5 = 0.3.
            for (const auto &[where, background] :
                 {std::pair{"a card (connected, no tools)", c.backgroundElevated},
                  {"a row under the pointer", composited(c.backgroundHover, c.backgroundElevated)},
                  {"a comparison's figure tile", composited(c.backgroundSubtle, c.backgroundSidebar)},
                  {"the context badge",
                   composited(withOpacity(c.backgroundChip, 0.6f * c.backgroundChip.alphaF()), c.backgroundPrimary)}})
                row("orangeText", where, background);
            row("redText", "the page (a comparison's error)", c.backgroundPrimary);
            // These are the token colours after adjustment. Keyword, string, number and comment
            // are each checked on the code background.
            const SyntaxPalette code = palette.syntaxColors();
            for (const auto &[token, colour] : {std::pair{"keyword", code.keyword}, {"string", code.string},
                                                {"number", code.number}, {"comment", code.comment}})
                colourRow(token, colour, "code", c.backgroundCode);
        };
        rows("light", ThemeColors::light());
        rows("dark", ThemeColors::dark());
    }

    // Every text colour the views read reaches 4.5:1 on each fill the views draw it on.
    void everyTextIsReadableWhereItIsDrawn()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        const double ratio = ReadableColor::contrastRatio(text, background);
        // The limit is the palette's own constant, so test and palette cannot drift apart. On
        // failure the message gives both colours and the ratio to two decimals.
        QVERIFY2(ratio >= ThemePalette::textContrast,
                 qPrintable(QString("%1 on %2: %3").arg(text.name(), background.name()).arg(ratio, 0, 'f', 2)));
    }

    // Highlighted code is drawn in the token colours made readable on the code's background: a string in
    // the light palette, whose designed green is too faint there.
    void codeIsDrawnInItsReadableColours()
    {
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Light);
        const ThemePalette palette(ThemeColors::light());
        const QColor designed = SyntaxPalette::designed({}, {}, false).string;
        const QColor readable = palette.syntaxColors().string;
        // Makes sure that the case means something: were the designed colour strong enough, the
        // readable one could equal it and the drawing check would not tell them apart.
        QVERIFY(ReadableColor::contrastRatio(designed, ThemeColors::light().backgroundCode) < 4.5);
        QCOMPARE(readable, ReadableColor::readableOn(designed, ThemeColors::light().backgroundCode, 4.5));

        QmlViewHarness harness;
        QVERIFY(harness.show("CodeBlockView { language: \"Python\"; code: \"x = 'hi'\"; showTypingCursor: false }", {},
                             {500, 200}, QmlViewHarness::Fit::None));
        // The colours as the selectable text holds them; it shows the code under the pointer.
        QTest::mouseMove(harness.window(), centreOf(harness.item("codeArea")));
        // The next line uses the item at once, so it has to exist by then; it is waited for after
        // the pointer has moved onto the code.
        QTRY_VERIFY(harness.item("selectableCode"));
        auto *document = harness.item("selectableCode")->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        QColor drawn;
        // The formats are read from the block's layout, where highlighting is laid over the text
        // without changing the document's own character formats.
        for (const QTextLayout::FormatRange &range : document->firstBlock().layout()->formats()) {
            // In x = 'hi' the characters before the string are x, a space, = and a space, at 0 to
            // 3, so the string starts at 4. If no range starts there, drawn stays an invalid
            // colour and the comparison fails.
            if (range.start == 4)
                drawn = range.format.foreground().color();
        }
        QCOMPARE(drawn, readable);
    }

    // One row per accent and palette, taken from the list of options, so a newly added accent is
    // tested without a change here.
    void theAccentIsReadableAsTextAndAsAFill_data()
    {
        QTest::addColumn<AppearanceSettings::AppTheme>("theme");
        QTest::addColumn<QString>("accentId");
        for (const AccentColorOption &option : AccentColorOption::all()) {
            QTest::addRow("light %s", qPrintable(option.id)) << AppearanceSettings::AppTheme::Light << option.id;
            QTest::addRow("dark %s", qPrintable(option.id)) << AppearanceSettings::AppTheme::Dark << option.id;
        }
    }

    // Each accent, where it is text on a page, a card or a field (a statistic, a typed date, a saved key's
    // note), reaches 4.5:1 (3:1 as a large figure), and where it fills a button, its label reaches 4.5:1 on
    // it: the accent itself where it does, else the least change of it in its own hue. The button and the
    // date field draw it.
    void theAccentIsReadableAsTextAndAsAFill()
    {
        QFETCH(AppearanceSettings::AppTheme, theme);
        QFETCH(QString, accentId);
        using ReadableColor::contrastRatio;
        // Theme and accent are both set before any colour is read, since the colours taken from
        // the shared Theme below depend on the two together.
        AppearanceSettings::shared().setTheme(theme);
        AppearanceSettings::shared().setAccentColorId(accentId);
        const Theme &colours = Theme::shared();
        const QColor accent = colours.accentColor();
        const ThemeColors &palette = theme == AppearanceSettings::AppTheme::Light ? ThemeColors::light() : ThemeColors::dark();

        // One way the accent is used: the colour shown for it, all the colours it has to stand out
        // from, and the ratio it needs against each of them.
        struct Use {
            QColor shown;
            QList<QColor> under;
            double minimum;
        };
        // The text colour is a single one that must do on page, card and field alike. For the fill
        // the other colour is the label on it, so that pair is checked together.
        for (const Use &use : {Use{colours.accentText(),
                                   {palette.backgroundPrimary, palette.backgroundElevated, palette.backgroundInputSecondary},
                                   4.5},
                               Use{colours.accentLargeText(), {palette.backgroundPrimary, palette.backgroundElevated}, 3.0},
                               Use{colours.accentFill(), {colours.accentLabel()}, 4.5}}) {
            // Stays true only if the plain accent is good enough on every surface of this use.
            // With ratios of 5.0, 4.7 and 4.3 and a minimum of 4.5 it ends as false, and a changed
            // colour is accepted.
            bool designedReaches = true;
            for (const QColor &under : use.under) {
                QVERIFY2(contrastRatio(use.shown, under) >= use.minimum,
                         qPrintable(use.shown.name() + " on " + under.name()));
                designedReaches = designedReaches && contrastRatio(accent, under) >= use.minimum;
            }
            // An accent that was good enough must be used as it is. A changed one must keep its
            // hue, which is asked only of accents with some saturation, as a grey has no hue to
            // keep.
            if (designedReaches) {
                QCOMPARE(use.shown.name(), accent.name());
            } else if (accent.hslSaturation() > 0) {
                QVERIFY(qAbs(use.shown.toHsl().hslHueF() - accent.toHsl().hslHueF()) < 0.01);
            }
        }

        // One harness shows two views in turn, so the items of the button are read before the date
        // field is shown.
        QmlViewHarness harness;
        QVERIFY(harness.show("AccentButton { text: \"Save\" }", {}, {200, 60}, QmlViewHarness::Fit::None));
        QCOMPARE(harness.item("accentButtonFill")->property("color").value<QColor>(), colours.accentFill());
        QCOMPARE(harness.item("accentButtonLabel")->property("color").value<QColor>(), colours.accentLabel());
        QVERIFY(harness.show("StatisticsDateField { caption: \"From:\"; dayText: \"2026-12-10\" }", {}, {300, 80},
                             QmlViewHarness::Fit::None));
        QCOMPARE(harness.item("dateFieldFrom")->property("color").value<QColor>(), colours.accentText());
    }
};

OVRI_TEST(ReadableColorsTest);
#include "tst_readablecolors.moc"
