/*
 * Shows short pieces of QML in a 640 × 480 window, operates the controls in them with mouse and
 * key events, and checks the properties, signals or pixels that result. init and cleanup give each
 * test its own harness; show loads the QML through it and returns the root item, from which
 * objectNamed finds the inner objects. Effects that may take a few frames are polled with the QTRY
 * macros. The appearance settings are shared by the whole process, so the tests that change accent
 * or theme set them back as their last step.
 */
#include "QmlViewHarness.h"
#include "app/AppearanceSettings.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/controls/Theme.h"

#include <QLineF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// findChild looks only at descendants, so the root is compared first. The result is null when
// nothing has that name.
QObject *objectNamed(QObject *root, const QString &name)
{
    return root->objectName() == name ? root : root->findChild<QObject *>(name);
}

// Gives the middle of the item in scene coordinates, which QTest::mouseClick takes as window
// coordinates. The object has to be a QQuickItem; a menu or dialog is a popup object, so clicks
// are aimed at an item inside it.
QPoint centreOfControl(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
}

} // namespace

// The base controls, driven offscreen with real mouse and key events.
class ControlsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Held by pointer so that it can be destroyed and made anew between tests, while `env` lives
    // as long as the test object.
    std::unique_ptr<QmlViewHarness> harness;

    // Shows `qml` (items of the Ovri module, in their own size) in a 640 × 480 window and returns it once
    // drawn.
    QQuickItem *show(const QByteArray &qml)
    {
        return harness->show(qml, {}, {640, 480}, QmlViewHarness::Fit::None);
    }

    // Read from the theme at each call, so expected colours come from the palette in force and not
    // from values written here.
    static ThemePalette &colors() { return *Theme::shared().colors(); }

private slots:
    void init()
    {
        // QTest calls this before each test function and before each data row, so the light and
        // dark rows also get separate windows.
        harness = std::make_unique<QmlViewHarness>();
    }

    void cleanup()
    {
        harness.reset();
    }

    void destructiveMenuItemsAreDrawnInTheDestructiveColour()
    {
        QQuickItem *root = show("Item { OvriMenu { objectName: \"menu\"\n"
                                "OvriMenuItem { objectName: \"rename\"; text: \"Rename\" }\n"
                                "OvriMenuItem { objectName: \"delete\"; text: \"Delete\"; destructive: true } } }");
        QVERIFY(root);
        QObject *menu = objectNamed(root, "menu");
        QMetaObject::invokeMethod(menu, "open");
        // `opened` turns true only once the menu is fully open, so the items are in place before
        // they are read and clicked.
        QTRY_VERIFY(menu->property("opened").toBool());
        // Looks up the menu item first and the label inside it second, because both items have a
        // label with the same object name.
        const auto labelColour = [&](const char *name) {
            return objectNamed(objectNamed(root, name), "menuItemLabel")->property("color").value<QColor>();
        };
        QCOMPARE(labelColour("delete"), colors().destructive());
        QCOMPARE(labelColour("rename"), colors().textPrimary());

        // The spy has to be connected before the click. The old SIGNAL form is used since the item
        // is known here only as a QObject.
        QSignalSpy triggered(objectNamed(root, "delete"), SIGNAL(triggered()));
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOfControl(objectNamed(root, "delete")));
        QTRY_COMPARE(triggered.size(), 1);
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    void switchTogglesByClickAndSpace()
    {
        QQuickItem *root = show("OvriSwitch { objectName: \"switch\"; text: \"Automatic updates\"; x: 20; y: 20 }");
        QVERIFY(root);
        QVERIFY(!root->property("checked").toBool());
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOfControl(root));
        QTRY_VERIFY(root->property("checked").toBool());

        // Space goes to the item with active focus, so focus is set and waited for first. The
        // click left the switch on; the two key presses turn it off and on again.
        root->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(root->hasActiveFocus());
        QTest::keyClick(harness->window(), Qt::Key_Space);
        QTRY_VERIFY(!root->property("checked").toBool());
        QTest::keyClick(harness->window(), Qt::Key_Space);
        QTRY_VERIFY(root->property("checked").toBool());
    }

    // The backdrop closes the card on a click; a click on the card does not; Escape closes it.
    void dialogClosesOnBackdropClickAndEscape()
    {
        QQuickItem *root = show("Item { anchors.fill: parent\n"
                                "DialogCard { objectName: \"dialog\"\n"
                                "  OvriText { objectName: \"message\"; text: \"Delete chat?\" } } }");
        QVERIFY(root);
        QObject *dialog = objectNamed(root, "dialog");
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("width").toReal(), 420.0);

        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOfControl(objectNamed(root, "message")));
        QVERIFY(dialog->property("visible").toBool());
        // A point near the window's corner, away from the card.
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(harness->window(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void spinnerStopsWhenHidden()
    {
        QQuickItem *root = show("Item { OvriSpinner { objectName: \"spinner\" } }");
        QVERIFY(root);
        QObject *spinner = objectNamed(root, "spinner");
        QTRY_VERIFY(spinner->property("animating").toBool());
        // Hides the parent, not the spinner: visibility passes down to children, so the animation
        // has to stop although `running` was not touched, and start again when the parent is
        // shown.
        root->setVisible(false);
        QTRY_VERIFY(!spinner->property("animating").toBool());
        root->setVisible(true);
        QTRY_VERIFY(spinner->property("animating").toBool());
        spinner->setProperty("running", false);
        QTRY_VERIFY(!spinner->property("animating").toBool());
    }

    void textFieldEmitsAcceptedOnReturn()
    {
        QQuickItem *root = show("OvriTextField { objectName: \"field\"; width: 300; placeholderText: \"Chat title\" }");
        QVERIFY(root);
        QSignalSpy accepted(root, SIGNAL(accepted()));
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOfControl(root));
        // Keys go to the focused item, so typing before the click has given focus would lose
        // letters.
        QTRY_VERIFY(root->hasActiveFocus());
        for (const char key : QByteArray("Plans"))
            QTest::keyClick(harness->window(), key);
        QTest::keyClick(harness->window(), Qt::Key_Return);
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(root->property("text").toString(), QString("Plans"));
    }

    // The white accent gets black text; any other accent white text.
    void accentButtonLabelFollowsTheAccent()
    {
        QQuickItem *root = show("AccentButton { text: \"Save\" }");
        QVERIFY(root);
        // The same label object is read after each change, so its colour has to follow the accent
        // in place, without the button being loaded again.
        QObject *label = objectNamed(root, "accentButtonLabel");
        AppearanceSettings::shared().setAccentColorId("white");
        QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::black));
        AppearanceSettings::shared().setAccentColorId("red");
        QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::white));
        AppearanceSettings::shared().setAccentColorId("default");
    }

    void settingsCardsCutTheirContentToTheirCorners_data()
    {
        QTest::addColumn<AppearanceSettings::AppTheme>("theme");
        QTest::newRow("light") << AppearanceSettings::AppTheme::Light;
        QTest::newRow("dark") << AppearanceSettings::AppTheme::Dark;
    }

    // Content with an opaque fill of its own is cut to the card's 10 pt corners: around them the card looks
    // as one whose content draws nothing, its outline and shadow included.
    void settingsCardsCutTheirContentToTheirCorners()
    {
        QFETCH(AppearanceSettings::AppTheme, theme);
        const AppearanceSettings::AppTheme before = AppearanceSettings::shared().theme();
        AppearanceSettings::shared().setTheme(theme);
        // Two cards of the same size at the same height: the left one's content draws nothing and
        // is the reference, the right one's is solid red. Pixels at the same offset from each
        // card's top-left are compared.
        QQuickItem *root = show(R"(Rectangle {
            width: 480; height: 200
            color: Theme.colors.backgroundPrimary
            SettingsCard { x: 30; y: 30; width: 180; Item { width: 180; height: 100 } }
            SettingsCard { x: 260; y: 30; width: 180; Rectangle { width: 180; height: 100; color: "red" } }
        })");
        QVERIFY(root);
        // The layout has to be finished before the grab, or the card positions used below might
        // not hold yet.
        QVERIFY(QQuickTest::qWaitForPolish(harness->window()));
        const QImage drawn = harness->window()->grabWindow();
        // The x and y of the two cards in the QML above; they have to change together.
        const QPoint empty(30, 30);
        const QPoint filled(260, 30);
        // Allows a difference of 2 per channel, so tiny rendering differences between the two
        // cards don't count.
        const auto alike = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
        };
        // Each corner's square and the shadow's reach past it: (0, 0) is the card's top-left pixel.
        int outside = 0, inside = 0;
        // The card's corner pixels: with 180 × 100 pixels the last column is 179 and the last row
        // 99.
        for (const QPoint corner : {QPoint(0, 0), QPoint(179, 0), QPoint(0, 99), QPoint(179, 99)}) {
            // The middle of the circle that rounds this corner, 10 in from both edges: 180 - 10 =
            // 170 on the right, 100 - 10 = 90 at the bottom.
            const QPointF centre(corner.x() ? 170 : 10, corner.y() ? 90 : 10);
            for (int dy = -8; dy <= 8; ++dy) {
                for (int dx = -8; dx <= 8; ++dx) {
                    // The signs are turned so that positive dx and dy lead out of the card at
                    // every corner: dx = 8 gives x = -8 on the left and 187 on the right.
                    const QPoint p = corner + QPoint(corner.x() ? dx : -dx, corner.y() ? dy : -dy);
                    // Measured from the pixel's middle. Pixel (0, 0) is about 13.4 from the centre
                    // (10, 10) and counts as outside; pixel (8, 8) is about 2.1 away and counts as
                    // inside. Those from 8.5 to 11 lie around the curve, where colours blend, and
                    // are not judged.
                    const qreal distance = QLineF(QPointF(p) + QPointF(0.5, 0.5), centre).length();
                    const QColor onFilled = drawn.pixelColor(filled + p);
                    const QColor onEmpty = drawn.pixelColor(empty + p);
                    if (distance > 11) {
                        ++outside;
                        QVERIFY2(alike(onFilled, onEmpty),
                                 qPrintable(QStringLiteral("(%1, %2): %3 on the filled card, %4 on the empty one")
                                                .arg(p.x()).arg(p.y()).arg(onFilled.name(), onEmpty.name())));
                    } else if (distance < 8.5 && QRect(0, 0, 180, 100).contains(p)) {
                        ++inside;
                        QCOMPARE(onFilled, QColor(Qt::red));
                    }
                }
            }
        }
        // Makes sure the loops judged enough pixels, on average over 40 outside and 20 inside per
        // corner; otherwise they could pass without comparing anything. For the shadow, row 102 is
        // just below the card's last row, 99, while row 140 is well clear of it but still on the
        // 200-high background.
        QVERIFY(outside > 4 * 40 && inside > 4 * 20);
        // The shadow still shows below the card.
        QVERIFY(drawn.pixelColor(filled + QPoint(90, 102)) != drawn.pixelColor(filled + QPoint(90, 140)));
        AppearanceSettings::shared().setTheme(before);
    }

    // The window buttons are reached with Tab and pressed with Space, and say what they do.
    void windowButtonWorksFromTheKeyboard()
    {
        QQuickItem *root = show("WindowButton { objectName: \"button\"; symbol: \"xmark\"; text: \"Close\" }");
        QVERIFY(root);
        QSignalSpy clicked(root, SIGNAL(clicked()));
        // The button is the only control in the window, so a single Tab has to reach it.
        QTest::keyClick(harness->window(), Qt::Key_Tab);
        QTRY_VERIFY(root->hasActiveFocus());
        // No mouse event has been sent in this test, so the symbol has to show with keyboard focus
        // alone.
        QVERIFY(root->property("symbolShown").toBool());
        QTest::keyClick(harness->window(), Qt::Key_Space);
        QTRY_COMPARE(clicked.size(), 1);
    }
};

OVRI_TEST(ControlsTest);
#include "tst_controls.moc"
