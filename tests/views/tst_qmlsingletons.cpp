/*
 * Checks that QML reads the same theme, settings, fonts and application object that C++ holds, and
 * that its bindings follow a change of theme. create() turns a few property lines into a probe
 * object, and the tests read the probe's properties back and compare them with the C++ values.
 */
#include "app/AppearanceSettings.h"
#include "app/ThemeColors.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/controls/Theme.h"
#include "views/window/OvriDesktopApp.h"

#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// What every view reads from C++: the theme, the appearance settings, the fonts and the application object.
class QmlSingletonsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // The caller owns the probe and must destroy it before the engine. A body that does not
    // compile gives nullptr and a warning with the errors.
    std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &body)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovri\nQtObject {\n" + body + "\n}", QUrl::fromLocalFile(env.root() + "/probe.qml"));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        return object;
    }

private slots:
    // The last test leaves the light theme set, so dark is put back and written out once all tests
    // are done.
    void cleanupTestCase()
    {
        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Dark);
        UserDefaults::shared().flush();
    }

    void paletteFollowsTheTheme()
    {
        using AppTheme = AppearanceSettings::AppTheme;
        // The second argument says whether the system is dark, and it counts only for the System
        // theme.
        QVERIFY(!Theme::usesDarkPalette(AppTheme::Light, true));
        QVERIFY(Theme::usesDarkPalette(AppTheme::Dark, false));
        QVERIFY(Theme::usesDarkPalette(AppTheme::System, true));
        QVERIFY(!Theme::usesDarkPalette(AppTheme::System, false));
    }

    void viewsReadTheSharedInstances()
    {
        // The application object is made before the engine, and the probe must find this very
        // instance.
        OvriDesktopApp app;
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        auto probe = create(engine, R"(
            property color background: Theme.colors.backgroundPrimary
            property color modelPageBackground: Theme.dark.backgroundPrimary
            property bool light: AppearanceSettings.theme === AppearanceSettings.Light
            property font label: AppFont.mono(13, Font.DemiBold)
            property bool canOpenModelPages: typeof OvriDesktopApp.openModelPage === "function"
            property QtObject application: OvriDesktopApp
        )");
        QVERIFY(probe);
        QCOMPARE(probe->property("application").value<QObject *>(), &app);
        // No theme is set beforehand, so this relies on dark being the one in force at the start.
        QCOMPARE(probe->property("background").value<QColor>(), ThemeColors::dark().backgroundPrimary);
        QVERIFY(!probe->property("light").toBool());
        QVERIFY(probe->property("canOpenModelPages").toBool());
        // QFontInfo describes the font actually matched, so a missing family would show up here.
        const QFontInfo label(probe->property("label").value<QFont>());
        QCOMPARE(label.family(), QString("IBM Plex Mono"));
        QCOMPARE(label.weight(), int(QFont::DemiBold));
        QCOMPARE(label.pixelSize(), 13);

        AppearanceSettings::shared().setTheme(AppearanceSettings::AppTheme::Light);
        // The probe is not rebuilt: its bindings follow the change, while Theme.dark stays dark.
        QCOMPARE(probe->property("background").value<QColor>(), ThemeColors::light().backgroundPrimary);
        QCOMPARE(probe->property("modelPageBackground").value<QColor>(), ThemeColors::dark().backgroundPrimary);
        QVERIFY(probe->property("light").toBool());
    }
};
OVRI_TEST(QmlSingletonsTest);

#include "tst_qmlsingletons.moc"
