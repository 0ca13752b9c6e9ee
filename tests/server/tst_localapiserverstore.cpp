/*
 * Checks where the store behind the local server finds its port, switch and API key, where it puts
 * them, and when it starts or stops the server. A test that needs a store first makes a
 * LocalAPIServerFixture and then builds the store over its settings, credentials and server, so a
 * second store over the same fixture plays a later launch. The last test uses the real Secret
 * Service keyring instead and reads the key back through a separate tool.
 */
#include "platform/SecretServiceCredentialStore.h"
#include "server/LocalAPIServerFixture.h"
#include "server/LocalAPIServerStore.h"
#include "support/SecretTool.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QTest>

class LocalAPIServerStoreTest : public QObject {
    Q_OBJECT
private slots:
    void firstLaunchMakesAndKeepsAKey()
    {
        LocalAPIServerFixture fixture;
        // Stopped first, so that the last check on this server can tell whether building the store
        // or reading the key started it.
        fixture.server.stop();
        LocalAPIServerStore store(*fixture.defaults, fixture.environment.credentials(), fixture.server);
        QVERIFY(fixture.environment.credentials().items().isEmpty()); // no keyring write until the key is needed
        QVERIFY(!store.isEnabled());
        QCOMPARE(store.port(), 1234);
        QVERIFY(store.requireAPIKey());
        QCOMPARE(store.baseURL(), QString("http://127.0.0.1:1234/v1"));
        QVERIFY(QRegularExpression("^ovri-local-[a-zA-Z0-9]{24}$").match(store.apiKey()).hasMatch());
        // Reading the key is what creates it: the keyring was empty above and now holds the value
        // that was returned.
        QCOMPARE(fixture.environment.credentials().items().value(LocalAPIServerStore::keyAccount), store.apiKey());
        QVERIFY(!fixture.server.isRunning()); // loading never starts the server

        // The second store must find the saved key and not make another.
        LocalAPIServerStore again(*fixture.defaults, fixture.environment.credentials(), fixture.server);
        QCOMPARE(again.apiKey(), store.apiKey());
    }

    void keysDiffer()
    {
        QSet<QString> keys;
        for (int i = 0; i < 200; ++i)
            keys.insert(LocalAPIServerStore::generateKey());
        // A set drops duplicates, so 200 entries mean 200 different keys.
        QCOMPARE(keys.size(), 200);
    }

    void storedValuesAndTheLegacyKey()
    {
        LocalAPIServerFixture fixture;
        // A stored port of 0 is not taken over and reads as 1234, while the stored false below is
        // kept.
        fixture.defaults->setValue(LocalAPIServerStore::portKey, 0);
        fixture.defaults->setValue(LocalAPIServerStore::requireKeyKey, false);
        fixture.defaults->setValue(LocalAPIServerStore::keyAccount, "ovri-local-fromOlderVersion00000000");
        LocalAPIServerStore store(*fixture.defaults, fixture.environment.credentials(), fixture.server);
        QCOMPARE(store.port(), 1234);
        QVERIFY(!store.requireAPIKey());
        QCOMPARE(store.apiKey(), QString("ovri-local-fromOlderVersion00000000"));
        // The key has moved: it is returned unchanged, sits in the keyring under the same name and
        // is gone from the settings.
        QCOMPARE(fixture.environment.credentials().items().value(LocalAPIServerStore::keyAccount), store.apiKey());
        QVERIFY(!fixture.defaults->contains(LocalAPIServerStore::keyAccount));
    }

    void keyringKeyWinsAndTheSettingsCopyGoes()
    {
        LocalAPIServerFixture fixture;
        // The two places hold different keys, so the value read shows which one won.
        fixture.environment.credentials().write(LocalAPIServerStore::keyAccount, "ovri-local-inTheKeyring0000000000");
        fixture.defaults->setValue(LocalAPIServerStore::keyAccount, "ovri-local-fromOlderVersion00000000");
        LocalAPIServerStore store(*fixture.defaults, fixture.environment.credentials(), fixture.server);
        QCOMPARE(store.apiKey(), QString("ovri-local-inTheKeyring0000000000"));
        QVERIFY(!fixture.defaults->contains(LocalAPIServerStore::keyAccount));
    }

    void switchAndPortRestartTheServer()
    {
        LocalAPIServerFixture fixture;
        fixture.server.stop();
        LocalAPIServerStore store(*fixture.defaults, fixture.environment.credentials(), fixture.server);
        const int port = freeLoopbackPort();
        store.setPort(port);
        QVERIFY(!fixture.server.isRunning()); // off: only saved
        store.setEnabled(true);
        QVERIFY(fixture.server.isRunning());
        QCOMPARE(fixture.server.listeningPort(), port);

        // Made once the server is up, so it records just what the next call causes.
        QSignalSpy restarts(&fixture.server, &LocalAPIServer::isRunningChanged);
        store.setPort(port); // the same port: nothing happens
        QCOMPARE(restarts.count(), 0);
        const int other = freeLoopbackPort();
        store.setPort(other);
        QCOMPARE(fixture.server.listeningPort(), other);
        QCOMPARE(fixture.defaults->value(LocalAPIServerStore::portKey).toInt(), other);

        QTcpServer squatter;
        // Port 0 lets the system choose a port, which the squatter then occupies, so the server
        // cannot listen there. The switch stays on and the failure shows in lastError().
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        store.setPort(squatter.serverPort());
        QVERIFY(store.isEnabled());
        QVERIFY(!fixture.server.isRunning());
        QVERIFY(!fixture.server.lastError().isEmpty());

        store.setEnabled(false);
        QVERIFY(!fixture.server.isRunning());
        QCOMPARE(fixture.defaults->value(LocalAPIServerStore::enabledKey).toBool(), false);
    }

    void keyLivesInTheSecretService()
    {
        REQUIRE_PRIVATE_KEYRING();
        SecretServiceCredentialStore keyring;
        // Cleared before and after, because this keyring outlives the test's objects.
        keyring.remove(LocalAPIServerStore::keyAccount);
        // Declared outside the block, since the lookup has to run after the fixture is gone.
        QString regenerated;
        {
            LocalAPIServerFixture fixture; // its runner search path leaves out secret-tool until it ends
            LocalAPIServerStore store(*fixture.defaults, keyring, fixture.server);
            const QString made = store.apiKey();
            QCOMPARE(keyring.read(LocalAPIServerStore::keyAccount), made);
            store.setAPIKey(LocalAPIServerStore::generateKey());
            regenerated = store.apiKey();
        }
        QCOMPARE(secretToolLookup(LocalAPIServerStore::keyAccount), regenerated);
        keyring.remove(LocalAPIServerStore::keyAccount);
    }
};
OVRI_TEST(LocalAPIServerStoreTest);

#include "tst_localapiserverstore.moc"
