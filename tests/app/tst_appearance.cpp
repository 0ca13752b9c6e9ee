/*
 * Checks how appearance settings are read, stored and reset, and the colours they lead to. The
 * settings tests each open a fresh environment, then either change values through
 * AppearanceSettings or put raw JSON under its keys, and look at the result from the other side.
 * The remaining tests need no storage: they pin the list of accent colours, the parsing of hex
 * colour text and the dark and light palettes. The accent tests depend on that list, since its
 * first entry supplies the colour for an unknown id.
 */
#include "app/AccentColorOption.h"
#include "app/AppearanceSettings.h"
#include "core/HexColor.h"
#include "app/ThemeColors.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using Theme = AppearanceSettings::AppTheme;
using FontSize = AppearanceSettings::AppFontSize;
using Corner = AppearanceSettings::NotificationPosition;

class AppearanceTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsWhenNothingIsStored()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        const AppearanceSettings settings(*defaults);
        QCOMPARE(settings.theme(), Theme::Dark);
        QCOMPARE(settings.fontSize(), FontSize::Medium);
        QCOMPARE(settings.accentColorId(), QString("default"));
        QCOMPARE(settings.notificationPosition(), Corner::TopRight);
        QVERIFY(settings.showTokenSpeed());
        QVERIFY(!settings.coloredUserBubble());
        QCOMPARE(settings.accentColor(), colorFromHex(u"#8E8E9C"));
        QVERIFY(defaults->keys().isEmpty()); // reading writes nothing
    }

    void valuesSurviveARestart()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        {
            AppearanceSettings settings(*defaults);
            QSignalSpy themeChanged(&settings, &AppearanceSettings::themeChanged);
            // Every value set in this block differs from its default, so a setting that was not
            // stored would show up after the restart as the default.
            settings.setTheme(Theme::Light);
            settings.setTheme(Theme::Light);
            QCOMPARE(themeChanged.size(), 1); // told once: the second assignment changed nothing
            settings.setFontSize(FontSize::Large);
            settings.setAccentColorId("teal");
            settings.setNotificationPosition(Corner::BottomLeft);
            settings.setShowTokenSpeed(false);
            settings.setColoredUserBubble(true);
        }
        defaults.reset();
        defaults = env.openDefaults();
        // The raw values are part of the stored format: the keys and texts such as "Bottom left"
        // must stay as they are, because a text that is not recognised is read as the default and
        // the user's choice would be lost.
        QCOMPARE(defaults->value("app_theme"), QJsonValue("Light"));
        QCOMPARE(defaults->value("app_font_size"), QJsonValue("Large"));
        QCOMPARE(defaults->value("app_accent_color"), QJsonValue("teal"));
        QCOMPARE(defaults->value("app_notification_position"), QJsonValue("Bottom left"));
        QCOMPARE(defaults->value("app_show_token_speed"), QJsonValue(false));
        QCOMPARE(defaults->value("app_colored_user_bubble"), QJsonValue(true));

        const AppearanceSettings restarted(*defaults);
        QCOMPARE(restarted.theme(), Theme::Light);
        QCOMPARE(restarted.fontSize(), FontSize::Large);
        // What is stored is the id "teal"; the colour is looked up from it when asked for.
        QCOMPARE(restarted.accentColor(), colorFromHex(u"#2ec4b6"));
        QCOMPARE(restarted.notificationPosition(), Corner::BottomLeft);
        QVERIFY(!restarted.showTokenSpeed());
        QVERIFY(restarted.coloredUserBubble());
    }

    void unknownStoredValuesFallBackToTheDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("theme of another case") << "app_theme" << QJsonValue("dark mode");
        // Matching that ignored case would give Light here, so the expected Dark shows that the
        // text has to match exactly.
        QTest::newRow("theme in lower case") << "app_theme" << QJsonValue("light");
        QTest::newRow("theme as a number") << "app_theme" << QJsonValue(1);
        QTest::newRow("font size") << "app_font_size" << QJsonValue("Huge");
        QTest::newRow("corner") << "app_notification_position" << QJsonValue("Middle");
        // The false sits under a key the settings do not use, so the token speed switch has no
        // value of its own and must stay on.
        QTest::newRow("token speed switch absent") << "unrelated" << QJsonValue(false);
    }
    void unknownStoredValuesFallBackToTheDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(key, stored);
        const AppearanceSettings settings(*defaults);
        // A row spoils one key at most, yet all four settings are compared, so a bad value must
        // not disturb its neighbours either.
        QCOMPARE(settings.theme(), Theme::Dark);
        QCOMPARE(settings.fontSize(), FontSize::Medium);
        QCOMPARE(settings.notificationPosition(), Corner::TopRight);
        QVERIFY(settings.showTokenSpeed());
        QCOMPARE(defaults->value(key), stored); // the stored value is left as it was
    }

    void everyStoredCaseIsRead()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        // The first element spells out std::pair so that the type of the list can be deduced; the
        // bare braces after it convert to that type.
        for (const auto &[stored, theme] : {std::pair{"Light", Theme::Light}, {"Dark", Theme::Dark}, {"System", Theme::System}}) {
            defaults->setValue("app_theme", stored);
            QCOMPARE(AppearanceSettings(*defaults).theme(), theme);
        }
        // Medium is left out because it is the default: it would come back even if its text were
        // not recognised. The same goes for the top right corner below.
        for (const auto &[stored, size] : {std::pair{"Small", FontSize::Small}, {"Large", FontSize::Large}}) {
            defaults->setValue("app_font_size", stored);
            QCOMPARE(AppearanceSettings(*defaults).fontSize(), size);
        }
        for (const auto &[stored, corner] : {std::pair{"Top left", Corner::TopLeft}, {"Bottom right", Corner::BottomRight},
                                            {"Bottom left", Corner::BottomLeft}}) {
            defaults->setValue("app_notification_position", stored);
            QCOMPARE(AppearanceSettings(*defaults).notificationPosition(), corner);
        }
    }

    void unknownAccentStaysStoredAndShowsTheDefaultColour()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue("app_accent_color", "chartreuse");
        const AppearanceSettings settings(*defaults);
        // The id is reported as stored, unlike an unknown theme, which turns into the default.
        // Only the colour falls back, to that of the first option.
        QCOMPARE(settings.accentColorId(), QString("chartreuse"));
        QCOMPARE(settings.accentColor(), AccentColorOption::all().first().color);
    }

    void resetWritesTheDefaults()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        {
            AppearanceSettings settings(*defaults);
            settings.setTheme(Theme::System);
            settings.setColoredUserBubble(true);
            settings.resetToDefaults();
        }
        defaults.reset();
        defaults = env.openDefaults();
        // Two settings were changed before the reset, but all six keys are expected. A reset that
        // removed the keys, or skipped settings already at their default, would leave some of them
        // absent and fail here.
        QCOMPARE(defaults->value("app_theme"), QJsonValue("Dark"));
        QCOMPARE(defaults->value("app_font_size"), QJsonValue("Medium"));
        QCOMPARE(defaults->value("app_accent_color"), QJsonValue("default"));
        QCOMPARE(defaults->value("app_notification_position"), QJsonValue("Top right"));
        QCOMPARE(defaults->value("app_show_token_speed"), QJsonValue(true));
        QCOMPARE(defaults->value("app_colored_user_bubble"), QJsonValue(false));
        QCOMPARE(AppearanceSettings(*defaults).theme(), Theme::Dark);
    }

    void accentOptions()
    {
        const QList<AccentColorOption> &options = AccentColorOption::all();
        QCOMPARE(options.size(), 14);
        // The order matters, not just the content: the first option is the fallback for unknown
        // ids.
        QCOMPARE(options.first().id, QString("default"));
        QCOMPARE(options.at(1).id, QString("tavo"));
        QCOMPARE(options.at(1).color, QColor(0xF1, 0x74, 0x55));
        QCOMPARE(options.last().id, QString("pink"));
    }

    void hexColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("with #") << "#F17455" << QColor(0xF1, 0x74, 0x55);
        QTest::newRow("bare") << "F17455" << QColor(0xF1, 0x74, 0x55);
        QTest::newRow("spaces around") << "  #F17455 \n" << QColor(0xF1, 0x74, 0x55);
        QTest::newRow("lower case") << "#e91e90" << QColor(0xE9, 0x1E, 0x90);
        // Each digit is repeated: F becomes FF, 8 becomes 88 and 0 becomes 00.
        QTest::newRow("three digits doubled") << "#F80" << QColor(0xFF, 0x88, 0x00);
        // Eight digits start with alpha, so 80 is the opacity and FF the red. The QColor
        // constructor takes alpha last.
        QTest::newRow("alpha first") << "#80FF0000" << QColor(255, 0, 0, 0x80);
        QTest::newRow("five digits") << "#12345" << QColor(0, 0, 0);
        QTest::newRow("empty") << "" << QColor(0, 0, 0);
        // Six characters select the two-digits-per-channel rule, but the number ends at the G with
        // 0x12. Read as 0x000012, that leaves red and green at zero and puts 0x12 in blue.
        QTest::newRow("stops at a non-digit") << "#12G456" << QColor(0, 0, 0x12);
        // Three characters, the last with a combining accent: the three-digit rule, read up to the accent.
        QTest::newRow("letter with an accent") << QString("#F8e\u0301") << QColor(0xFF, 0x88, 0xEE);
    }
    void hexColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        // QColor equality covers alpha and validity too: rows without an alpha demand full
        // opacity, and text that gives no colour must yield opaque black, not an invalid QColor.
        QCOMPARE(colorFromHex(text), color);
    }

    void palettes()
    {
        const ThemeColors &dark = ThemeColors::dark();
        const ThemeColors &light = ThemeColors::light();
        QVERIFY(dark == ThemeColors::dark());
        QVERIFY(!(dark == light));
        ThemeColors almostDark = dark;
        almostDark.link = light.link; // one role of 25 differs
        // This catches a comparison that leaves out the link role, and it works only as long as
        // the two palettes have different link colours.
        QVERIFY(!(almostDark == dark));

        QCOMPARE(dark.backgroundPrimary, QColor(0x17, 0x17, 0x17));
        QCOMPARE(light.textPrimary, QColor(0x0D, 0x0D, 0x0D));
        // Hover and subtle backgrounds are translucent tints: white at 6% in the dark palette,
        // black at 4.5% in the light one.
        QCOMPARE(dark.backgroundHover, QColor::fromRgbF(1, 1, 1, 0.06f));
        QCOMPARE(light.backgroundSubtle, QColor::fromRgbF(0, 0, 0, 0.045f));
        QCOMPARE(dark.backgroundOverlay.alphaF(), 0.6f);
        QCOMPARE(light.destructive, QColor(0xE7, 0x00, 0x0B));
    }
};
OVRI_TEST(AppearanceTest);

#include "tst_appearance.moc"
