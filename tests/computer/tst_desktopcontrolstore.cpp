/*
 * Checks that the desktop control switch starts off, announces only real changes and survives
 * closing and reopening the settings.
 */
#include "computer/DesktopControlStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

class DesktopControlStoreTest : public QObject {
    Q_OBJECT
private slots:
    void offUntilTurnedOnAndRemembered()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        {
            DesktopControlStore store(*defaults);
            QVERIFY(!store.isEnabled());
            // Reading the switch must not write its default, so the key stays absent until someone
            // sets it.
            QVERIFY(!defaults->contains("ovri_desktop_control_enabled"));
            QSignalSpy changed(&store, &DesktopControlStore::isEnabledChanged);
            store.setEnabled(true);
            store.setEnabled(true);
            // The second call sets the same value and sends no signal.
            QCOMPARE(changed.count(), 1);
        }
        // Reopening makes the next store read what was saved, not what the first one remembered.
        defaults.reset();
        defaults = env.openDefaults();
        DesktopControlStore reopened(*defaults);
        QVERIFY(reopened.isEnabled());
        reopened.setEnabled(false);
        QCOMPARE(defaults->value("ovri_desktop_control_enabled"), QJsonValue(false));
    }
};
OVRI_TEST(DesktopControlStoreTest);

#include "tst_desktopcontrolstore.moc"
