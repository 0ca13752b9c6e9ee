#include "QmlViewHarness.h"
#include "app/AccentColorOption.h"
#include "app/AppearanceSettings.h"
#include "app/ThemeColors.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/controls/FixedColors.h"
#include "views/controls/ReadableColor.h"
#include "views/controls/Theme.h"
#include "views/controls/ThemePalette.h"

#include <QTest>

namespace {
QColor withOpacity(QColor colour, float opacity)
{
    colour.setAlphaF(opacity);
    return colour;
}

// What an item draws in: its colour at its own opacity.
QColor drawnColour(const QQuickItem *item)
{
    return withOpacity(item->property("color").value<QColor>(), item->opacity());
}
} // namespace

// The designed colours that were too faint on their backgrounds: each is made just readable, no more, in
// its own hue, and the views draw it.
class ReadableColorsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void cleanup()
    {
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Dark);
        AppearanceSettings::shared().setAccentColorId("default");
    }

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
            const auto row = [&](const char *role) -> QTestData & {
                return QTest::addRow("%s %s", paletteName, role) << theme << QByteArray(role);
            };
            const QColor amber = FixedColors::amber();
            const QColor green = FixedColors::systemGreen();
            row("betaBadgeText") << amber
                                 << composited(withOpacity(amber, 0.14f),
                                               composited(palette.backgroundSelected, palette.backgroundSidebar))
                                 << 4.5 << QByteArray("BetaBadge {}") << "betaBadgeText";
            row("onlineBadgeText") << green << composited(withOpacity(green, 0.16f), palette.backgroundElevated) << 4.5
                                   << QByteArray("LivePanels { width: 900; feed: StatisticsLiveFeed {} }")
                                   << "badgeText";
            row("modelIDsPlaceholder") << withOpacity(palette.textTertiary, 0.6f) << palette.backgroundInput << 4.5
                                       << QByteArray("ModelIDsBox { width: 300; placeholder: \"gpt-4o\" }")
                                       << "modelIDsPlaceholder";
            row("switchTrackOff") << palette.borderMedium << palette.backgroundElevated << 3.0
                                  << QByteArray("OvriSwitch {}") << "switchTrack";
            // Each faint text role against the fill it falls furthest short on.
            const bool dark = theme == AppearanceSettings::AppTheme::Dark;
            row("textTertiary") << palette.textTertiary
                                << (dark ? composited(palette.backgroundSubtle, palette.backgroundElevated)
                                         : palette.backgroundChipSecondary)
                                << 4.5 << QByteArray("OvriTextField { width: 200; placeholderText: \"Name\" }")
                                << "fieldPlaceholder";
            row("destructive") << palette.destructive
                               << (dark ? composited(palette.backgroundHover, palette.backgroundPopover)
                                        : palette.backgroundChipSecondary)
                               << 4.5 << QByteArray("OvriMenuItem { destructive: true; text: \"Delete\" }")
                               << "menuItemLabel";
            row("link") << palette.link << composited(palette.backgroundSelected, palette.backgroundSidebar) << 4.5
                        << QByteArray("LinkButton { text: \"Docs\" }") << "linkText";
        };
        rows("light", AppearanceSettings::AppTheme::Light, ThemeColors::light());
        rows("dark", AppearanceSettings::AppTheme::Dark, ThemeColors::dark());
    }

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

        const ThemePalette palette(theme == AppearanceSettings::AppTheme::Light ? ThemeColors::light()
                                                                                : ThemeColors::dark());
        const QColor shown = ReadableColor::composited(designed, background);
        const QColor readable = palette.property(role).value<QColor>();
        const double before = contrastRatio(shown, background);
        const double after = contrastRatio(readable, background);
        qInfo("%s: %s %.2f:1 -> %s %.2f:1", QTest::currentDataTag(), qPrintable(shown.name()), before,
              qPrintable(readable.name()), after);

        QVERIFY2(after >= minimum, qPrintable(QString::number(after)));
        // The designed colour's own hue and saturation, only lighter or darker.
        const QColor shownHsl = shown.toHsl();
        const QColor readableHsl = readable.toHsl();
        QVERIFY(qAbs(readableHsl.hslHueF() - shownHsl.hslHueF()) < 0.01);
        QVERIFY(qAbs(readableHsl.hslSaturationF() - shownHsl.hslSaturationF()) < 0.02);
        if (before >= minimum) {
            QCOMPARE(readable, shown); // readable as designed: left alone
        } else {
            // The least change: one step of lightness back towards the designed colour falls short.
            const int back = readableHsl.lightness() < shownHsl.lightness() ? 1 : -1;
            const QColor lessChanged(
                QColor::fromHsl(shownHsl.hslHue(), shownHsl.hslSaturation(), readableHsl.lightness() + back).rgb());
            QVERIFY(contrastRatio(lessChanged, background) < minimum);
        }

        // The view draws it.
        AppearanceSettings::shared().setTheme(theme);
        QmlViewHarness harness;
        QVERIFY(harness.show(qml, {}, {900, 700}, QmlViewHarness::Fit::None));
        QQuickItem *drawing = harness.item(drawnBy);
        QVERIFY(drawing);
        QCOMPARE(drawnColour(drawing).name(QColor::HexArgb), readable.name(QColor::HexArgb));
    }

    void everyTextIsReadableWhereItIsDrawn_data()
    {
        QTest::addColumn<AppearanceSettings::AppTheme>("theme");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QColor>("background");

        const auto rows = [](const char *paletteName, AppearanceSettings::AppTheme theme, const ThemeColors &c) {
            using ReadableColor::composited;
            const ThemePalette palette(c);
            const auto row = [&](const char *role, const char *where, const QColor &background) {
                QTest::addRow("%s %s on %s", paletteName, role, where) << theme << QByteArray(role) << background;
            };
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
            row("textPrimary", "the user's bubble", c.userBubble);
            row("textSecondary", "a menu entry under the pointer", hoveredMenuEntry);
            row("textTertiary", "code (a comment, a line number)", c.backgroundCode);
            row("textTertiary", "its own tint", ownTint(palette.textTertiary()));
            row("textCode", "code", c.backgroundCode);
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
        };
        rows("light", AppearanceSettings::AppTheme::Light, ThemeColors::light());
        rows("dark", AppearanceSettings::AppTheme::Dark, ThemeColors::dark());
    }

    // Every text role of the palette the views read reaches 4.5:1 on each fill the views draw it on.
    void everyTextIsReadableWhereItIsDrawn()
    {
        QFETCH(AppearanceSettings::AppTheme, theme);
        QFETCH(QByteArray, role);
        QFETCH(QColor, background);
        const ThemePalette palette(theme == AppearanceSettings::AppTheme::Light ? ThemeColors::light()
                                                                                : ThemeColors::dark());
        const QColor text = palette.property(role).value<QColor>();
        const double ratio = ReadableColor::contrastRatio(text, background);
        QVERIFY2(ratio >= ThemePalette::textContrast,
                 qPrintable(QString("%1 on %2: %3").arg(text.name(), background.name()).arg(ratio, 0, 'f', 2)));
    }

    void theAccentIsReadableAsTextAndAsAFill_data()
    {
        QTest::addColumn<AppearanceSettings::AppTheme>("theme");
        QTest::addColumn<QString>("accentId");
        for (const AccentColorOption &option : AccentColorOption::all()) {
            QTest::addRow("light %s", qPrintable(option.id)) << AppearanceSettings::AppTheme::Light << option.id;
            QTest::addRow("dark %s", qPrintable(option.id)) << AppearanceSettings::AppTheme::Dark << option.id;
        }
    }

    // Each accent, where it is text on a page or a card (a statistic, a date, a saved key's note), reaches
    // 4.5:1 (3:1 as a large figure), and where it fills a button, its label reaches 4.5:1 on it: the accent
    // itself where it does, else the least change of it in its own hue. The button draws it.
    void theAccentIsReadableAsTextAndAsAFill()
    {
        QFETCH(AppearanceSettings::AppTheme, theme);
        QFETCH(QString, accentId);
        using ReadableColor::contrastRatio;
        AppearanceSettings::shared().setTheme(theme);
        AppearanceSettings::shared().setAccentColorId(accentId);
        const Theme &colours = Theme::shared();
        const QColor accent = colours.accentColor();
        const ThemeColors &palette = theme == AppearanceSettings::AppTheme::Light ? ThemeColors::light() : ThemeColors::dark();

        struct Use {
            QColor shown;
            QList<QColor> under;
            double minimum;
        };
        for (const Use &use : {Use{colours.accentText(), {palette.backgroundPrimary, palette.backgroundElevated}, 4.5},
                               Use{colours.accentLargeText(), {palette.backgroundPrimary, palette.backgroundElevated}, 3.0},
                               Use{colours.accentFill(), {colours.accentLabel()}, 4.5}}) {
            bool designedReaches = true;
            for (const QColor &under : use.under) {
                QVERIFY2(contrastRatio(use.shown, under) >= use.minimum,
                         qPrintable(use.shown.name() + " on " + under.name()));
                designedReaches = designedReaches && contrastRatio(accent, under) >= use.minimum;
            }
            if (designedReaches) {
                QCOMPARE(use.shown.name(), accent.name());
            } else if (accent.hslSaturation() > 0) {
                QVERIFY(qAbs(use.shown.toHsl().hslHueF() - accent.toHsl().hslHueF()) < 0.01);
            }
        }

        QmlViewHarness harness;
        QVERIFY(harness.show("AccentButton { text: \"Save\" }", {}, {200, 60}, QmlViewHarness::Fit::None));
        QCOMPARE(harness.item("accentButtonFill")->property("color").value<QColor>(), colours.accentFill());
        QCOMPARE(harness.item("accentButtonLabel")->property("color").value<QColor>(), colours.accentLabel());
    }
};

OVRI_TEST(ReadableColorsTest);
#include "tst_readablecolors.moc"
