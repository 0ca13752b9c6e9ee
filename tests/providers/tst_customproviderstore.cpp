/*
 * Exercises the store of custom connections together with the three places it keeps data: the list
 * in the settings, API keys in a credential store and logo pictures in a folder. A Fixture
 * supplies these on a test environment of its own, and its restart() rebuilds settings and store
 * so that later checks read what was persisted. Tests save, change or remove connections, then
 * look at the store's list and directly at the stored data. Where a check reads the settings for
 * the effect of a write, waitForWrites() comes first.
 */
#include "platform/SecretServiceCredentialStore.h"
#include "platform/UserDefaults.h"
#include "providers/CustomProviderStore.h"
#include "providers/ProviderLogoStore.h"
#include "support/CustomProviderConnection.h"
#include "support/InMemoryCredentialStore.h"
#include "support/SecretTool.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// One store with its own settings, keys and logo folder, reopened on the same folders to see what a
// restarted application reads.
struct Fixture {
    // Declaration order matters: members are initialised from top to bottom, and open()
    // dereferences defaults and logos, so store has to stay last. Destruction runs in reverse,
    // which ends the store before the objects it was built on.
    TestEnvironment env;
    InMemoryCredentialStore keys;
    std::unique_ptr<UserDefaults> defaults = env.openDefaults();
    std::unique_ptr<ProviderLogoStore> logos = std::make_unique<ProviderLogoStore>(env.dataHome() + "/ProviderLogos");
    std::unique_ptr<CustomProviderStore> store = open(keys);

    // The credential store is a parameter so that a test can put a different one on the same
    // settings and logo folder.
    std::unique_ptr<CustomProviderStore> open(CredentialStore &credentials)
    {
        return std::make_unique<CustomProviderStore>(*defaults, credentials, *logos, env.dataHome());
    }
    // The store goes before the settings it was given, and new settings are opened before the new
    // store reads them. Keys and the logo store live on, as they stand for data outside the
    // application.
    void restart()
    {
        store.reset();
        defaults.reset();
        defaults = env.openDefaults();
        store = open(keys);
    }
};

} // namespace

class CustomProviderStoreTest : public QObject {
    Q_OBJECT
private slots:
    void savingAddsOrReplacesInPlaceAndSurvivesARestart()
    {
        Fixture f;
        const auto openAI = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible, {"gpt-4o"});
        const auto claude = customProviderConnection(ProviderBrand::anthropic, APIRequestFormat::anthropicMessages, {"claude-x"});
        const auto gemini = customProviderConnection(ProviderBrand::google, APIRequestFormat::googleGemini, {"gemini-2.5-flash"});
        // The spy is tied to this store object. restart() replaces that object, so the count has
        // to be read before it.
        QSignalSpy changed(f.store.get(), &CustomProviderStore::configsChanged);
        f.store->save(openAI, "k1");
        f.store->save(claude, "k2");
        f.store->save(gemini, "k3");
        auto renamed = openAI;
        renamed.customName = QStringLiteral("Work");
        f.store->save(renamed, QString());
        f.store->save(renamed, QString()); // equal list: nobody notified
        // Three additions and one rename make 4; the fifth save adds nothing. The renamed copy
        // keeps its id, which is why it replaces the first entry instead of being appended.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(f.store->configs(), (QList<CustomProviderConfig>{renamed, claude, gemini}));

        f.restart();
        QCOMPARE(f.store->configs(), (QList<CustomProviderConfig>{renamed, claude, gemini}));
        // The raw bytes are checked too: a JSON array on a single line, without the API key passed
        // to save().
        const QByteArray stored = f.defaults->data(CustomProviderStore::storageKey);
        QVERIFY(QJsonDocument::fromJson(stored).isArray());
        QVERIFY(!stored.contains("k1"));
        QVERIFY(!stored.contains('\n'));
    }

    void keysAreTrimmedAndBlankKeysKeepTheStoredOne()
    {
        Fixture f;
        const auto config = customProviderConnection(ProviderBrand::groq, APIRequestFormat::openAICompatible, {"m"});
        const QString account = "custom-provider-" + config.id.toString(QUuid::WithoutBraces).toUpper();
        f.store->save(config, "  sk-one \n");
        QCOMPARE(f.keys.items().value(account), QStringLiteral("sk-one"));
        // Once trimmed, this key is empty, which means "no new key" and not "delete the key". A
        // connection can thus be edited without entering its key again.
        f.store->save(config, "   ");
        QCOMPARE(f.keys.items().value(account), QStringLiteral("sk-one"));
    }

    void refusedKeyChangesNothing()
    {
        Fixture f;
        const auto first = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible, {"a"});
        f.store->save(first, "k");
        // From here the credential store rejects writes. Both an addition and a replacement are
        // tried, since each could leave its own trace in the list.
        f.keys.setRefusesChanges(true);
        const auto second = customProviderConnection(ProviderBrand::mistral, APIRequestFormat::openAICompatible, {"b"});
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, f.store->save(second, "k2"));
        auto renamed = first;
        renamed.customName = QStringLiteral("Renamed");
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, f.store->save(renamed, "k3"));
        QCOMPARE(f.store->configs(), QList<CustomProviderConfig>{first});
        // A later save that succeeds writes only what it saved.
        f.keys.setRefusesChanges(false);
        // Had a failed save left the second connection or the new name in memory, this write would
        // carry it into the settings and the restart would bring it to light.
        f.store->save(first, QString());
        f.restart();
        QCOMPARE(f.store->configs(), QList<CustomProviderConfig>{first});
    }

    void keyLivesInTheSecretServiceOnly()
    {
        REQUIRE_PRIVATE_KEYRING();
        Fixture f;
        // Declared before the store that uses it, so it is destroyed after it. This second store
        // shares the fixture's settings but puts keys into the real Secret Service.
        SecretServiceCredentialStore keyring;
        auto store = f.open(keyring);
        const auto config = customProviderConnection(ProviderBrand::deepSeek, APIRequestFormat::openAICompatible, {"deepseek-chat"});
        const QString account = "custom-provider-" + config.id.toString(QUuid::WithoutBraces).toUpper();
        store->save(config, " sk-secret-value ");
        QCOMPARE(secretToolLookup(account), QStringLiteral("sk-secret-value"));
        // The store's pending writes must be done and the settings flushed before the scan, or it
        // could miss a key that was about to be written.
        store->waitForWrites();
        f.defaults->flush();
        for (const QString &key : f.defaults->keys())
            QVERIFY(!f.defaults->data(key).contains("sk-secret-value"));
        store->remove(config.id);
        QCOMPARE(secretToolLookup(account), QString());
    }

    void removalDeletesLogoAndKey()
    {
        Fixture f;
        auto config = customProviderConnection(ProviderBrand::cohere, APIRequestFormat::openAICompatible, {"command-a"});
        f.store->save(config, "k");
        // The picture is larger than the stored size on purpose: 600 x 300 has to shrink to 256 x
        // 128, the longer side becoming 256 and the 2:1 ratio staying.
        QImage picture(600, 300, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        const QString picked = f.env.root() + "/picked.png";
        QVERIFY(picture.save(picked));
        // Saving the file and recording its name are separate steps: the logo store returns the
        // file name, and setCustomLogo() then puts it on the connection. The result is optional,
        // so it is verified before being dereferenced.
        const auto logo = TaskRunner::run(f.logos->saveLogo(picked, std::nullopt, config.id));
        QVERIFY(logo);
        f.store->setCustomLogo(logo, config.id);
        QCOMPARE(f.store->configs().first().customLogoFileName, logo);
        QCOMPARE(QImage(f.logos->directory() + "/" + *logo).size(), QSize(256, 128));

        // One call has to clear the list entry, the picture file and the key; the restart then
        // shows that the removal was stored as well.
        f.store->remove(config.id);
        QVERIFY(f.store->configs().isEmpty());
        QVERIFY(!QFile::exists(f.logos->directory() + "/" + *logo));
        QVERIFY(f.keys.items().isEmpty());
        f.restart();
        QVERIFY(f.store->configs().isEmpty());
    }

    void removingAnUnknownIdStillDeletesItsKey()
    {
        Fixture f;
        const QUuid id = QUuid::createUuid();
        // Written straight to the credential store, so the key exists without a connection. The
        // account must be spelled as the store spells it, with an upper-case UUID without braces,
        // or remove() would not find it.
        f.keys.write("custom-provider-" + id.toString(QUuid::WithoutBraces).toUpper(), "left over");
        f.store->remove(id);
        QVERIFY(f.keys.items().isEmpty());
        f.store->waitForWrites();
        // Removal writes the list even when the id was not in it, unlike setCustomLogo() with an
        // unknown id.
        QVERIFY(f.defaults->contains(CustomProviderStore::storageKey));
    }

    void logoNameOfAnUnknownConnectionWritesNothing()
    {
        Fixture f;
        f.store->setCustomLogo(QStringLiteral("x.png"), QUuid::createUuid());
        // Without the wait, a write still under way could be missed and the check would pass too
        // early.
        f.store->waitForWrites();
        QVERIFY(!f.defaults->contains(CustomProviderStore::storageKey));
    }

    void ownershipAndModelsUseTrimmedIds()
    {
        Fixture f;
        const auto first = customProviderConnection(ProviderBrand::openRouter, APIRequestFormat::openAICompatible,
                                                    {"  shared-model  ", "", "\n"});
        const auto second = customProviderConnection(ProviderBrand::together, APIRequestFormat::openAICompatible,
                                                     {"shared-model", "other"});
        f.store->save(first, QString());
        f.store->save(second, QString());
        // Both connections offer this ID after trimming, and the one saved first wins.
        QCOMPARE(f.store->config("shared-model")->id, first.id);
        QCOMPARE(f.store->config("other")->id, second.id);
        // Only the configured IDs are trimmed, not the one asked for, so a leading space finds
        // nothing.
        QVERIFY(!f.store->config(" shared-model"));
        const QList<APIModel> models = f.store->syntheticModels();
        // Blank entries vanish but shared IDs are not merged: one model from the first connection
        // and two from the second make three, in list order.
        QCOMPARE(models.size(), 3);
        QCOMPARE(models.first(), (APIModel{"shared-model", std::nullopt, QStringLiteral("text"), std::nullopt}));
        QCOMPARE(models.at(2).id, QStringLiteral("other"));
    }

    void unreadableListStartsEmptyAndIsKeptAsideBeforeAWrite()
    {
        Fixture f;
        const auto good = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible, {"gpt-4o"});
        // One good and one undecodable entry: the whole list is then refused, so the good one does
        // not show up either.
        QJsonObject bad = toJson(good);
        bad.insert("brand", "acme");
        const QByteArray raw = QJsonDocument(QJsonArray{toJson(good), bad}).toJson(QJsonDocument::Compact);
        // Goes past the store, straight into the settings, so the restart meets the damaged list
        // as it would at start-up.
        f.defaults->setData(CustomProviderStore::storageKey, raw);
        f.restart();
        QVERIFY(f.store->configs().isEmpty());
        QVERIFY(f.store->recoveredCopyPath());
        QFile copy(*f.store->recoveredCopyPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, which keeps the good entry recoverable. It is already
        // there once the store has opened, with no save in between.
        QCOMPARE(copy.readAll(), raw);
    }
};
OVRI_TEST(CustomProviderStoreTest);

#include "tst_customproviderstore.moc"
