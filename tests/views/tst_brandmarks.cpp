/*
 * Draws brand, provider and service marks in small QML scenes and judges the grabbed frames by
 * their pixels. `backgroundOf` finds the commonest colour of an area, and `markPixels` and
 * `markExtent` measure what stands out from it, so no reference pictures are needed.
 * `verifyMarkStandsOut` repeats that measurement until a mark has appeared. The fixture, its
 * shared services and three saved connections are set up once and used by the QML of the later
 * tests, while each drawing test sets the palette before it builds its view. The maker's glyph is
 * checked separately as a path, without a window.
 */
#include "ProviderSettingsFixture.h"
#include "QmlViewHarness.h"
#include "app/AppearanceSettings.h"
#include "core/JsonFields.h"
#include "providers/ProviderBrand.h"
#include "support/TestMain.h"
#include "views/controls/TavoGlyph.h"

#include <QBuffer>
#include <QDir>
#include <QTest>

namespace {

using Theme = AppearanceSettings::AppTheme;

// The most common colour of `area`: the background a mark stands on.
QColor backgroundOf(const QImage &frame, const QRect &area)
{
    // `area` must hold at least one pixel and lie inside the frame, since the largest entry of an
    // empty table has no key. If two colours are equally common, either may be returned.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[frame.pixel(x, y)];
    return QColor::fromRgb(std::max_element(counts.cbegin(), counts.cend(), [](int a, int b) { return a < b; }).key());
}

// Compares the channel that differs most, so a change of hue at equal brightness counts too. Grey
// 200 on grey 248 differs by 48 and does not stand out; grey 199 does. The margin keeps faint edge
// smoothing from being counted as a mark.
bool standsOutFrom(const QColor &c, const QColor &background)
{
    return std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                     std::abs(c.blue() - background.blue())})
        > 48;
}

// How many pixels of `area` differ clearly from its background: an empty tile, or artwork the colour of
// its background, has next to none.
int markPixels(const QImage &frame, const QRect &area)
{
    // The background is worked out from the same area and frame, so the count holds in either
    // palette without knowing the theme's colours.
    const QColor background = backgroundOf(frame, area);
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differing += standsOutFrom(frame.pixelColor(x, y), background) ? 1 : 0;
    return differing;
}

// The longer side of the box around the pixels of `area` that differ clearly from its background.
int markExtent(const QImage &frame, const QRect &area)
{
    const QColor background = backgroundOf(frame, area);
    // Starts as a null rectangle, which uniting replaces with the first pixel found. If nothing
    // stands out it stays null and the extent is 0.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (standsOutFrom(frame.pixelColor(x, y), background))
                box |= QRect(x, y, 1, 1);
    return std::max(box.width(), box.height());
}

// The form in which the QML snippets pass a connection's id, between quotes.
QByteArray plainId(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUtf8();
}

} // namespace

// Every place that shows a brand's logo, a provider badge, a service's mark or the maker's mark, drawn
// in both palettes, and the maker's glyph as an outline.
class BrandMarksTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ProviderSettingsFixture> f;
    // Registered as the shared services by address, so this object has to stay alive until the
    // registration is withdrawn in `cleanupTestCase`.
    std::unique_ptr<ProviderSettingsServices> services;
    CustomProviderConfig plain;       // an OpenAI connection with no logo of its own
    CustomProviderConfig withLogo;    // one with a red logo
    CustomProviderConfig brokenLogo;  // one whose logo file is not an image
    // The address the logo store gives for the red logo, for the rows that take a logo source
    // directly rather than a connection id.
    QString logoUrl;

    // Adds a connection through the fixture, then sets brand and logo on the returned copy and
    // saves it again, as changes to the copy alone would not reach the store. Without `logo` the
    // connection has no logo file name.
    CustomProviderConfig connection(ProviderBrand brand, const QString &url, std::optional<QString> logo = {})
    {
        CustomProviderConfig config = f->addConnection(QUrl(url), {"model-a"});
        config.brand = brand;
        config.customLogoFileName = logo;
        f->providers->save(config, "sk-stored");
        return config;
    }

    // Writes the bytes unchecked under a `.png` name, so it can also produce a logo that is not an
    // image. The second id makes the name unique even for the same owner. A failed write gives an
    // empty name, which the caller has to test for.
    QString writeLogo(const QUuid &id, const QByteArray &bytes)
    {
        const QString name = JsonFields::uuidText(id) + '-' + JsonFields::uuidText(QUuid::createUuid()) + ".png";
        QFile file(QDir(f->logos.directory()).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return name;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ProviderSettingsFixture>();
        services = std::make_unique<ProviderSettingsServices>(f->services());
        // Done before a connection is saved or a view is built, because the provider cards in the
        // scenes are given only a connection id.
        ProviderSettingsServices::setShared(services.get());

        plain = connection(ProviderBrand::openAI, "https://plain.test/v1");
        const QUuid logoOwner = QUuid::createUuid();
        // A single flat colour, so that the centre of the drawn logo is red at whatever size it is
        // shown.
        QImage red(64, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(red.save(&buffer, "PNG"));
        withLogo = connection(ProviderBrand::groq, "https://logo.test/v1", writeLogo(logoOwner, png));
        // Checked before the optional is dereferenced below; an empty name would mean that the
        // file was not written.
        QVERIFY(withLogo.customLogoFileName && !withLogo.customLogoFileName->isEmpty());
        logoUrl = f->logos.imageUrl(*withLogo.customLogoFileName).toString();
        QVERIFY(!logoUrl.isEmpty());
        // Has a brand as well as a logo file that cannot be decoded, so the page must still show
        // some mark in its place.
        brokenLogo = connection(ProviderBrand::anthropic, "https://broken.test/v1",
                                writeLogo(QUuid::createUuid(), "not a picture"));
    }

    // Takes things down in the reverse order of their set-up: first the shared pointer, then the
    // services it pointed to, then the fixture they were made from. The palette is a process-wide
    // setting that the rows keep switching, so it ends on Dark whichever row ran last.
    void cleanupTestCase()
    {
        ProviderSettingsServices::setShared(nullptr);
        services.reset();
        f.reset();
        AppearanceSettings::shared().setTheme(Theme::Dark);
    }

    void glyphStretchesToItsFrameFromTheOrigin()
    {
        // The rectangle's origin is not added: only its size counts.
        const QPainterPath glyph = TavoGlyph::path(QRectF(30, 40, 100, 50));
        // A start point, one line, a curve that takes three elements and the closing line make
        // six. The points are fixed fractions of the size: the apex at 0.5 and 0.12 of 100x50 is
        // (50, 6).
        QCOMPARE(glyph.elementCount(), 6);
        const auto point = [&](int i) { return QPointF(glyph.elementAt(i).x, glyph.elementAt(i).y); };
        QCOMPARE(point(0), QPointF(50, 6));  // apex
        QCOMPARE(point(1), QPointF(86, 40)); // lower right
        QCOMPARE(point(2), QPointF(68, 31)); // the base's control points
        QCOMPARE(point(3), QPointF(32, 31));
        QCOMPARE(point(4), QPointF(14, 40)); // lower left
        QCOMPARE(point(5), QPointF(50, 6));  // closed
        // The base bows upwards: its midpoint lies at 0.665 of the height.
        QVERIFY(glyph.contains(QPointF(50, 33)));
        QVERIFY(!glyph.contains(QPointF(50, 34)));
        QCOMPARE(glyph.fillRule(), Qt::WindingFill);
    }

    // Each place is a QML snippet, the object name of the item to measure and, where the user's
    // own logo must appear, its colour. An invalid colour means that any visible mark will do. A
    // new place needs one entry in the list and gets its row for both palettes from the loop at
    // the end.
    void everyPlaceDrawsAMarkThatShowsOnItsBackground_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("markArea"); // object name of the item the mark is drawn in
        QTest::addColumn<QColor>("centre"); // the colour at the area's centre, when it must be the user's logo
        QTest::addColumn<Theme>("theme");

        // Spliced into the snippets as text. The row for an unclaimed model swaps the id in a
        // copy, because `replace` changes the array it is called on.
        const QByteArray compareSlot =
            "QtObject { property string modelId: \"kimi-k2\"; property bool isGenerating: false;"
            " property var tokensPerSecond; property var latencySeconds; property int generatedTokenCount: 0 }";
        const QColor ownLogo(Qt::red);
        const QList<std::tuple<const char *, QByteArray, QString, QColor>> places = {
            {"brand picker button", "BrandPickerDropdown { width: 260; selection: \"openAI\"; brands: [\"openAI\"] }",
             "brandLogoTile", QColor()},
            {"brand picker row", "BrandPickerRow { width: 260; brand: \"xAI\"; companyName: \"xAI\" }",
             "brandLogoTile", QColor()},
            {"brand picker row, no artwork", "BrandPickerRow { width: 260; brand: \"writer\"; companyName: \"Writer\" }",
             "brandLogoTile", QColor()},
            {"custom provider page, brand",
             "CustomProviderCard { width: 600; settings: CustomProviderDetailModel { connectionId: \""
                 + plainId(plain.id) + "\" } }",
             "logoPickerButton", QColor()},
            {"custom provider page, own logo",
             "CustomProviderCard { width: 600; settings: CustomProviderDetailModel { connectionId: \""
                 + plainId(withLogo.id) + "\" } }",
             "logoPickerButton", ownLogo},
            {"custom provider page, unreadable logo",
             "CustomProviderCard { width: 600; settings: CustomProviderDetailModel { connectionId: \""
                 + plainId(brokenLogo.id) + "\" } }",
             "logoPickerButton", QColor()},
            {"Tavo page", "TavoProviderCard { width: 600; settings: TavoProviderSettingsModel {} }",
             "tavoProviderMark", QColor()},
            {"settings list row, brand",
             "CustomProviderSidebarRow { width: 220; selectionId: \"a\"; title: \"Moon\"; isEnabled: true;"
             " brand: \"kimi\"; customLogoSource: \"\" }",
             "customProviderBadge", QColor()},
            {"settings list row, own logo",
             "CustomProviderSidebarRow { width: 220; selectionId: \"b\"; title: \"Mine\"; isEnabled: false;"
             " brand: \"groq\"; customLogoSource: \"" + logoUrl.toUtf8() + "\" }",
             "customProviderBadge", ownLogo},
            {"plugin row with a mark", "PluginBadge { logoName: \"github\" }", "serviceLogo", QColor()},
            {"plugin row without a mark", "PluginBadge { logoName: \"slack\" }", "pluginBadge", QColor()},
            {"reply header", "ModelAttributionHeader { modelId: \"grok-4\"; modelName: \"Grok 4\" }", "brandLogo", QColor()},
            // A model of a custom provider or an image connection that no maker's rule claims: the maker's mark.
            {"reply header, a model no maker claims",
             "ModelAttributionHeader { modelId: \"studio-diffusion\"; modelName: \"\" }", "brandLogo", QColor()},
            {"reply tool chip, a service's mark",
             "ToolActionChip { symbol: \"bolt.horizontal.circle\"; label: \"GitHub · create_issue\";"
             " logoName: \"github\"; isStreaming: false }",
             "toolChipIconBox", QColor()},
            {"picker row",
             "MinimalModelRow { width: 300; modelId: \"glm-5\"; displayName: \"GLM 5\"; brand: \"zhipu\";"
             " supportsVision: false; isPro: false; isFavorite: false; isSelected: false }",
             "brandLogo", QColor()},
            {"picker row, a model no maker claims",
             "MinimalModelRow { width: 300; modelId: \"studio-diffusion\"; displayName: \"Studio\"; brand: \"tavo\";"
             " supportsVision: false; isPro: false; isFavorite: false; isSelected: false }",
             "brandLogo", QColor()},
            {"picker section",
             "ProviderGroupHeader { width: 300; title: \"Anthropic\"; isEnabled: true; isCollapsed: false;"
             " brand: \"anthropic\"; customLogoSource: \"\" }",
             "providerBadge", QColor()},
            {"picker section, own logo",
             "ProviderGroupHeader { width: 300; title: \"Mine\"; isEnabled: true; isCollapsed: false;"
             " brand: \"groq\"; customLogoSource: \"" + logoUrl.toUtf8() + "\" }",
             "providerBadge", ownLogo},
            {"compare slot",
             "CompareColumnHeader {\n width: 400; removable: false\n names: CompareModelNames {}\n slot: " + compareSlot
                 + "\n}",
             "brandLogo", QColor()},
            {"compare slot, a model no maker claims",
             "CompareColumnHeader {\n width: 400; removable: false\n names: CompareModelNames {}\n slot: "
                 + QByteArray(compareSlot).replace("kimi-k2", "studio-diffusion") + "\n}",
             "brandLogo", QColor()},
            {"cost row",
             "CostModelRow { width: 500; entry: ({ brand: \"openAI\", name: \"gpt-5\", share: 1, tokens: \"1\", cost: \"$1\" }) }",
             "brandLogo", QColor()},
            {"cost row, a model no maker claims",
             "CostModelRow { width: 500; entry: ({ brand: \"tavo\", name: \"studio\", share: 1, tokens: \"1\", cost: \"$1\" }) }",
             "brandLogo", QColor()},
            {"model page, a maker's model", "ModelOriginBadge { brand: \"qwen\"; size: 28 }", "providerBadge", QColor()},
            {"model page, a community model", "ModelOriginBadge { brand: \"\"; size: 28 }", "genericOriginBadge",
             QColor()},
            {"image providers page",
             "ImageProviderCard { width: 500; connectionId: \"c\"; displayName: \"Studio\"; detail: \"x\";"
             " symbol: \"cloud\" }",
             "imageProviderSymbolTile", QColor()},
            {"image providers page, local server",
             "ImageProviderCard { width: 500; connectionId: \"d\"; displayName: \"Studio\"; detail: \"x\";"
             " symbol: \"desktopcomputer\" }",
             "imageProviderSymbolTile", QColor()},
        };
        // Each entry gives two rows, such as "picker row, light" and "picker row, dark", so a
        // failure names both the place and the palette.
        for (const auto &[place, qml, area, centre] : places)
            for (const auto &[theme, name] : {std::pair{Theme::Light, "light"}, std::pair{Theme::Dark, "dark"}})
                QTest::addRow("%s, %s", place, name) << qml << area << centre << theme;
    }

    void everyPlaceDrawsAMarkThatShowsOnItsBackground()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, markArea);
        QFETCH(QColor, centre);
        QFETCH(Theme, theme);
        // The setting is shared by the whole process, so each row sets its own palette instead of
        // relying on the one before, and does so before the view is built.
        AppearanceSettings::shared().setTheme(theme);

        QmlViewHarness harness;
        // The snippet is drawn on the theme's primary background, so a mark without a tile of its
        // own is judged against that colour.
        QVERIFY(harness.show("Rectangle { color: Theme.colors.backgroundPrimary\n" + qml + "\n}", {}, {640, 160}));
        QQuickItem *area = harness.item(markArea);
        QVERIFY2(area, qPrintable(markArea + " is not drawn"));
        verifyMarkStandsOut(harness, area);
        // A failed check inside `verifyMarkStandsOut` returns only from that function, so the
        // failure has to be asked for here before going on.
        if (centre.isValid() && !QTest::currentTestFailed()) {
            const QPoint middle = sceneRect(area).center();
            // The brand's artwork would pass the check above as well; only the centre colour shows
            // that the user's logo is drawn. A new frame is grabbed on each try, as the logo may
            // still be loading.
            QTRY_COMPARE(harness.window()->grabWindow().pixelColor(middle).rgb(), centre.rgb());
        }
    }

    // Every brand's logo and badge, whichever of artwork, the maker's mark or the fallback symbol it takes.
    void everyBrandDrawsAMarkThatShowsOnItsBackground_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::newRow("light") << Theme::Light;
        QTest::newRow("dark") << Theme::Dark;
    }

    void everyBrandDrawsAMarkThatShowsOnItsBackground()
    {
        QFETCH(Theme, theme);
        AppearanceSettings::shared().setTheme(theme);

        // The names are quoted one by one, so that joined with commas they form the elements of a
        // JavaScript array in the Repeater's model.
        QStringList brands;
        for (const ProviderBrand brand : allProviderBrands())
            brands.append(u'"' + rawValue(brand) + u'"');
        QmlViewHarness harness;
        // The marks share one window and are told apart by object names such as `logo_openAI` and
        // `badge_openAI`. A pair is 88 wide, so nine fit across the 884 inside the margins and six
        // rows fit in the height: room for 54 brands. A longer list needs a larger window, as
        // marks beyond its edge are not in the grabbed frame.
        QVERIFY(harness.show("Rectangle { color: Theme.colors.backgroundPrimary\n"
                             " Flow { anchors.fill: parent; anchors.margins: 8; spacing: 8\n"
                             "  Repeater { model: [" + brands.join(u',').toUtf8() + "]\n"
                             "   Row { required property string modelData; spacing: 8\n"
                             "    BrandLogoView { objectName: \"logo_\" + modelData; brand: modelData; size: 40 }\n"
                             "    ProviderBadge { objectName: \"badge_\" + modelData; brand: modelData; size: 40 }\n"
                             "}}}}",
                             {}, {900, 320}));
        for (const ProviderBrand brand : allProviderBrands())
            for (const QString &kind : {QStringLiteral("logo_"), QStringLiteral("badge_")}) {
                QQuickItem *mark = harness.item(kind + rawValue(brand));
                QVERIFY2(mark, qPrintable(kind + rawValue(brand) + " is not drawn"));
                verifyMarkStandsOut(harness, mark);
                // Stops at the first mark that fails, since the helper's own return does not leave
                // these loops.
                if (QTest::currentTestFailed())
                    return;
            }
    }

    // A brand with no artwork shows its symbol in the brand picker about as large and as plain as the
    // artwork of the others, in both palettes.
    void theBrandPickerShowsAPlainFallbackSymbol_data()
    {
        // Uses two brands that have no artwork. Should one gain artwork, `fallbackSymbol` would no
        // longer be what its row draws, and another brand would have to take its place.
        QTest::addColumn<QString>("brand");
        QTest::addColumn<Theme>("theme");
        for (const char *brand : {"cerebras", "fireworks"}) {
            QTest::addRow("%s, light", brand) << QString(brand) << Theme::Light;
            QTest::addRow("%s, dark", brand) << QString(brand) << Theme::Dark;
        }
    }

    void theBrandPickerShowsAPlainFallbackSymbol()
    {
        QFETCH(QString, brand);
        QFETCH(Theme, theme);
        AppearanceSettings::shared().setTheme(theme);
        QmlViewHarness harness;
        QVERIFY(harness.show("Rectangle { color: Theme.colors.backgroundPopover\n BrandPickerRow { width: 260; brand: \""
                                 + brand.toUtf8() + "\"; companyName: \"\" }\n}",
                             {}, {300, 60}));
        QQuickItem *symbol = harness.item("fallbackSymbol");
        QVERIFY(symbol);
        // The symbol can exist before it has a size, so its width is awaited before anything is
        // measured.
        QTRY_VERIFY(symbol->width() > 0);
        // As large as artwork (84 % of the 16 logo, 13 px), where the symbol's square was 9 px.
        const QRect tile = sceneRect(harness.item("brandLogoTile"));
        // The limit of 12 leaves one pixel below the expected 13 for soft edges that do not stand
        // out, and still rejects a symbol of 9. The message grabs a frame of its own to report the
        // measured extent.
        QTRY_VERIFY2(markExtent(harness.window()->grabWindow(), tile) >= 12,
                     qPrintable(QString::number(markExtent(harness.window()->grabWindow(), tile))));
    }

private:
    // Rounds outwards to whole pixels, so an item from 10.4 to 20.2 is read from 10 to 21 and
    // loses no edge. The result is used directly as pixel positions in the grabbed frame, which
    // assumes one frame pixel per scene unit.
    static QRect sceneRect(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
    }

    // Waits until `area` holds a mark that differs from the background it stands on.
    static void verifyMarkStandsOut(const QmlViewHarness &harness, const QQuickItem *area)
    {
        // The rectangle is taken only once, so the item must have its size first. One pixel in a
        // hundred has to stand out, with a minimum of five: a 40x40 mark needs 16, while a 16x16
        // one would come to 2 and needs 5.
        QTRY_VERIFY(area->width() > 0);
        const QRect rect = sceneRect(area);
        // A fallback symbol is small and thin; an empty tile or a mark the colour of its background gives
        // next to nothing.
        const int needed = std::max(5, rect.width() * rect.height() / 100);
        // Declared outside the macro so that the failure message can give the count from the last
        // frame tried.
        int found = 0;
        // Pictures load asynchronously: wait for the mark rather than for a time.
        QTRY_VERIFY2((found = markPixels(harness.window()->grabWindow(), rect)) >= needed,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels stand out")
                                    .arg(area->objectName()).arg(found).arg(needed)));
    }
};

OVRI_TEST(BrandMarksTest);
#include "tst_brandmarks.moc"
