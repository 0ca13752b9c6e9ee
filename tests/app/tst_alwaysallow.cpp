/*
 * Checks the on/off switch that AlwaysAllowStore keeps in the settings. One test turns it off and
 * opens the settings again to see that it stays off; the other stores a JSON value directly and
 * looks at how a new store reads it.
 */
#include "app/AlwaysAllowStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

class AlwaysAllowTest : public QObject {
    Q_OBJECT
private slots:
    void onUntilTurnedOff()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        {
            AlwaysAllowStore store(*defaults);
            QVERIFY(store.isEnabled());
            QSignalSpy changed(&store, &AlwaysAllowStore::isEnabledChanged);
            store.setEnabled(true); // the value it has: no notification, nothing written
            QCOMPARE(changed.size(), 0);
            QVERIFY(!defaults->contains(AlwaysAllowStore::defaultsKey));
            store.setEnabled(false);
            QCOMPARE(changed.size(), 1);
        }
        // The first settings object goes away before the folder is opened again, so the value
        // compared next has been through storage. The store's block has already ended, so no store
        // outlives the settings it was built on.
        defaults.reset();
        defaults = env.openDefaults();
        QCOMPARE(defaults->value(AlwaysAllowStore::defaultsKey), QJsonValue(false));
        QVERIFY(!AlwaysAllowStore(*defaults).isEnabled());
    }

    void storedValueIsReadAsASwitch_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("one") << QJsonValue(1) << true;
        QTest::newRow("zero") << QJsonValue(0) << false;
        // Text does not count as on, although a missing key does.
        QTest::newRow("text") << QJsonValue("yes") << false;
    }
    void storedValueIsReadAsASwitch()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, enabled);
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(AlwaysAllowStore::defaultsKey, stored);
        QCOMPARE(AlwaysAllowStore(*defaults).isEnabled(), enabled);
    }
};
OVRI_TEST(AlwaysAllowTest);

#include "tst_alwaysallow.moc"
