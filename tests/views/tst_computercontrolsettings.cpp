#include "QmlViewHarness.h"
#include "computer/DesktopControlStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QQuickItem>
#include <QTest>

// The computer-control page driven as a user would: its switch and the state line under it.
class ComputerControlSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void theSwitchTurnsControlOnAndItIsRemembered()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        DesktopControlStore store(*defaults);
        QmlViewHarness view;
        QVERIFY(view.show("ComputerControlSettingsView {}", {{"store", QVariant::fromValue<QObject *>(&store)}}));
        const auto stateLine = [&view] {
            for (QQuickItem *text : view.item("desktopControlEnabled")->findChildren<QQuickItem *>()) {
                const QString shown = text->property("text").toString();
                if (shown.startsWith("On —") || shown.startsWith("Off —"))
                    return shown;
            }
            return QString();
        };
        QCOMPARE(stateLine(), "Off — the model can't touch your files, apps, or system.");

        view.click("desktopControlEnabledSwitch");
        QTRY_VERIFY(store.isEnabled());
        QTRY_COMPARE(stateLine(), "On — the model can act on your computer when you ask it to. Each change asks first.");
        QCOMPARE(defaults->value("ovri_desktop_control_enabled"), QJsonValue(true));
    }

    void theSettingsOverlayShowsThePage()
    {
        QmlViewHarness view;
        QVERIFY(view.show("SettingsWindow {}", {{"initialSelectionId", "computer"}}, {1100, 800}));
        QTRY_VERIFY(view.item("desktopControlEnabledSwitch"));
        QCOMPARE(view.item("desktopControlEnabledSwitch")->property("checked").toBool(),
                 DesktopControlStore::shared().isEnabled());
    }
};
OVRI_TEST(ComputerControlSettingsTest);

#include "tst_computercontrolsettings.moc"
