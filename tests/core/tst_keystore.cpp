/*
 * Exercises saving, loading and deleting API keys, and the move of keys that still sit in the
 * settings into the credential store. Each test builds its own TestEnvironment, opens settings
 * from it and works on that environment's store, which can be told to refuse changes. The rule
 * behind the move is that a key must be in the store before its settings copy may go. The last
 * test passes a SecretServiceCredentialStore instead and reads the items back with
 * secretToolLookup.
 */
#include "core/APIKeyStore.h"
#include "core/AppDataLocation.h"
#include "platform/SecretServiceCredentialStore.h"
#include "support/SecretTool.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QTest>
#include <QUuid>

class KeyStoreTest : public QObject {
    Q_OBJECT
private:
    // The settings name is the account with "api_key_" in front. One data-driven test further down
    // fetches columns under these same two names, which hide the members there.
    const QString account = QStringLiteral("tavodevs-api-key");
    const QString legacyKey = QStringLiteral("api_key_tavodevs-api-key");

private slots:
    void savedKeyIsTrimmed()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        APIKeyStore::saveAPIKey("  sk-123 \n", account, *defaults);
        // Looking at the stored item itself shows that the trimming happens on saving, not just on
        // loading.
        QCOMPARE(env.credentials().items().value(account), QString("sk-123"));
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), QString("sk-123"));
    }

    void blankSaveDeletes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("newlines and tabs") << "\n\t \r\n";
    }
    // Saves a real key first, so that the blank save has something to delete; the store must then
    // hold no item at all, rather than an empty one.
    void blankSaveDeletes()
    {
        QFETCH(QString, key);
        TestEnvironment env;
        auto defaults = env.openDefaults();
        APIKeyStore::saveAPIKey("sk-1", account, *defaults);
        APIKeyStore::saveAPIKey(key, account, *defaults);
        QVERIFY(env.credentials().items().isEmpty());
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), std::nullopt);
        APIKeyStore::saveAPIKey(key, account, *defaults); // deleting what is gone is fine
    }

    void emptyStoredValueCountsAsNone()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        // Written straight to the store, since saveAPIKey would delete the item instead of storing
        // an empty value.
        env.credentials().write(account, "");
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), std::nullopt);
    }

    void olderSettingsValueMovesOnce()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(legacyKey, "sk-old");

        // One load does the whole move: it returns the old value, writes it to the store and
        // removes the setting.
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), QString("sk-old"));
        QCOMPARE(env.credentials().items().value(account), QString("sk-old"));
        QVERIFY(!defaults->contains(legacyKey));
        // The first settings object goes before a new one is opened, so the next check does not
        // rest on what the first one held in memory.
        defaults.reset();
        defaults = env.openDefaults();
        QVERIFY(!defaults->contains(legacyKey));

        // A value showing up there again later is not moved over the stored key.
        defaults->setValue(legacyKey, "sk-other");
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), QString("sk-old"));
        QCOMPARE(env.credentials().items().value(account), QString("sk-old"));
    }

    void olderValueThatIsNotAKeyIsNotMoved_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty text") << QJsonValue("");
        QTest::newRow("number") << QJsonValue(42);
    }
    // Neither value counts as a key, so the load reports none, writes nothing to the store and
    // leaves the setting as it was.
    void olderValueThatIsNotAKeyIsNotMoved()
    {
        QFETCH(QJsonValue, value);
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(legacyKey, value);
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), std::nullopt);
        QVERIFY(env.credentials().items().isEmpty());
        QCOMPARE(defaults->value(legacyKey), value);
    }

    void refusedMoveIsTriedAgainLater()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(legacyKey, "sk-old");
        env.credentials().setRefusesChanges(true);
        // The load still hands out the key when the store refuses it, and the setting stays:
        // removed before the store had taken the key, it would leave no copy anywhere.
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), QString("sk-old"));
        QVERIFY(defaults->contains(legacyKey));

        env.credentials().setRefusesChanges(false);
        // With the store willing again, the same call finishes the move.
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), QString("sk-old"));
        QVERIFY(!defaults->contains(legacyKey));
        QCOMPARE(env.credentials().items().value(account), QString("sk-old"));
    }

    void refusedSaveThrowsAndChangesNothing()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        APIKeyStore::saveAPIKey("sk-kept", account, *defaults);
        defaults->setValue(legacyKey, "sk-legacy");
        env.credentials().setRefusesChanges(true);
        // Both the new key and the blank one, which asks for a deletion, must report the refusal
        // by throwing; otherwise a caller would take the old key as replaced or gone.
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, APIKeyStore::saveAPIKey("sk-new", account, *defaults));
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, APIKeyStore::saveAPIKey("", account, *defaults));
        // Checked before the load below, because a load can itself remove the older setting.
        QVERIFY(defaults->contains(legacyKey));
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), QString("sk-kept"));
    }

    void deletedKeyNeverComesBackFromOlderSettings()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(legacyKey, "sk-old");
        // The store is empty here, so the blank save has to deal with the settings copy: left in
        // place, it would be moved into the store by the next load and the deleted key would be
        // back.
        APIKeyStore::saveAPIKey("", account, *defaults);
        QCOMPARE(APIKeyStore::loadAPIKey(account, *defaults), std::nullopt);
    }

    // Once the keyring holds an account's key, the copy an older version left in the settings in the clear
    // goes at the first read, for every kind of account, and no file of ours holds it any more.
    void plainCopiesGoOnceTheKeyringHoldsTheKey_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("legacyKey");
        const QString provider = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QList<std::pair<const char *, QString>> accounts{{"Tavo key", "tavodevs-api-key"},
                                                               {"custom provider key", "custom-provider-" + provider},
                                                               {"image connection key", "image-provider-" + provider},
                                                               {"MCP token", "github-mcp-token"}};
        for (const auto &[kind, account] : accounts)
            QTest::newRow(kind) << account << APIKeyStore::legacyDefaultsKey(account);
        // Here the settings name equals the account, so the row is spelled out instead of going
        // through legacyDefaultsKey.
        QTest::newRow("local API server key") << "ovri_local_api_server_key" << "ovri_local_api_server_key";
    }
    void plainCopiesGoOnceTheKeyringHoldsTheKey()
    {
        QFETCH(QString, account);
        QFETCH(QString, legacyKey);
        TestEnvironment env;
        auto defaults = env.openDefaults();
        // The random part is 32 hex digits, so a match in a file can only come from this run.
        const QString key = "sk-" + QUuid::createUuid().toString(QUuid::Id128);
        env.credentials().write(account, key);
        defaults->setValue(legacyKey, key);
        // Written out before the load, so that the scan below would find the plain copy if the
        // load left it behind.
        defaults->flush();

        // The store already has the key, so nothing needs moving; the load just has to drop the
        // settings copy.
        QCOMPARE(APIKeyStore::loadMovingFromDefaults(account, legacyKey, *defaults), key);
        QVERIFY(!defaults->contains(legacyKey));
        QVERIFY(defaults->flush());
        // The call to next() in the body moves the iterator on, so the loop header has no step.
        // QDir::Hidden is needed to take in dot files as well.
        for (QDirIterator it(env.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(key.toUtf8()), qPrintable(file.fileName()));
        }
        defaults = env.openDefaults();
        QVERIFY(!defaults->contains(legacyKey));
    }

    // Through the real Secret Service: the key is an item other programs can read, and no file of ours
    // holds it, neither after a save nor after the move of an older value.
    void keysLiveInTheKeyringOnly()
    {
        REQUIRE_PRIVATE_KEYRING();
        TestEnvironment env;
        // Given as the last argument below, this takes the place of the environment's store.
        SecretServiceCredentialStore keyring;
        auto defaults = env.openDefaults();
        AppDataLocation::directory();
        const QString saved = "sk-saved-" + QUuid::createUuid().toString(QUuid::Id128);
        const QString moved = "sk-moved-" + QUuid::createUuid().toString(QUuid::Id128);
        // Random account names keep these items apart from whatever else the keyring holds.
        const QString savedAccount = "custom-provider-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString movedAccount = "image-provider-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

        APIKeyStore::saveAPIKey(" " + saved + "\n", savedAccount, *defaults, keyring);
        defaults->setValue(APIKeyStore::legacyDefaultsKey(movedAccount), moved);
        // The older settings name is worked out from the account, which is why the value set under
        // legacyDefaultsKey is found and moved.
        QCOMPARE(APIKeyStore::loadAPIKey(movedAccount, *defaults, keyring), moved);
        defaults->flush();

        QCOMPARE(secretToolLookup(savedAccount), saved);
        QCOMPARE(secretToolLookup(movedAccount), moved);
        for (QDirIterator it(env.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray contents = file.readAll();
            QVERIFY2(!contents.contains(saved.toUtf8()) && !contents.contains(moved.toUtf8()),
                     qPrintable(file.fileName()));
        }
        // Items in the Secret Service outlive this object and the test environment, so the test
        // takes its own back out.
        keyring.remove(savedAccount);
        keyring.remove(movedAccount);
    }
};
OVRI_TEST(KeyStoreTest);

#include "tst_keystore.moc"
