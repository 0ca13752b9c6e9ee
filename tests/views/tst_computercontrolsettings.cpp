/*
 * Shows the computer-control page in a harness window and compares its texts with the state of a
 * DesktopControlStore. The first two tests build a store over a test environment's defaults and
 * pass it to the view as its `store` property, so a click on the page and a call to setEnabled
 * meet in one object. The last test opens the whole settings window and compares its switch with
 * the shared store. Locals are destroyed in reverse order, so the view, declared last, goes before
 * the store it points to.
 */
#include "QmlViewHarness.h"
#include "computer/DesktopControlStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QQuickItem>
#include <QTest>

namespace {

// The texts drawn below `root`: every visible text item, in tree order.
QStringList shownTexts(QQuickItem *root)
{
    QStringList texts;
    for (QQuickItem *child : root->childItems()) {
        // A hidden item is skipped together with everything below it, so text in a hidden section
        // doesn't count as shown.
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText"))
            texts << child->property("text").toString();
        // The item's own text is added before those of its children, which gives parents first.
        texts << shownTexts(child);
    }
    return texts;
}

} // namespace

// The computer-control page driven as a user would: its switch and the state line under it, and what it says.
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
        // Finds the state line by its opening words and searches again at each call, so
        // QTRY_COMPARE sees the text as it changes. With no match it returns an empty string,
        // which fails the comparison.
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

    void thePageSaysWhatHoldsOnLinux()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        DesktopControlStore store(*defaults);
        QmlViewHarness view;
        QVERIFY(view.show("ComputerControlSettingsView {}", {{"store", QVariant::fromValue<QObject *>(&store)}},
                          {900, 1600}));
        for (const bool on : {false, true}) {
            store.setEnabled(on);
            // Waits for the state line to follow the store before the texts are collected, or the
            // checks below could read those of the previous state.
            QTRY_VERIFY(shownTexts(view.window()->contentItem()).join('\n').contains(on ? "On —" : "Off —"));
            const QString shown = shownTexts(view.window()->contentItem()).join('\n');
            for (const char *linux : {"No permission to grant on Linux", "Linux has no Automation or Accessibility",
                                      "AppleScript has no counterpart on Linux, so it isn't available here."})
                QVERIFY2(shown.contains(linux), qPrintable(shown));
            // contains() is case-sensitive, so "Mac" doesn't cover "macOS". "use AppleScript" is
            // listed rather than the bare word because the Linux text required above has
            // "AppleScript" in it.
            for (const char *firstPlatform : {"macOS", "Mac", "System Settings", "Privacy & Security", "use AppleScript",
                                              "can ask for a password"})
                QVERIFY2(!shown.contains(firstPlatform), qPrintable(shown));
        }
    }

    void theSettingsOverlayShowsThePage()
    {
        QmlViewHarness view;
        QVERIFY(view.show("SettingsWindow {}", {{"initialSelectionId", "computer"}}, {1100, 800}));
        QTRY_VERIFY(view.item("desktopControlEnabledSwitch"));
        // No store is passed here, so the switch is compared with the shared one, whichever state
        // that is in.
        QCOMPARE(view.item("desktopControlEnabledSwitch")->property("checked").toBool(),
                 DesktopControlStore::shared().isEnabled());
    }
};
OVRI_TEST(ComputerControlSettingsTest);

#include "tst_computercontrolsettings.moc"
