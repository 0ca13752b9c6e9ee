/*
 * Exercises ImageProviderStore through saves, removals and lookups, checking the list in memory,
 * the JSON value in the settings and the keys in the credential store. The tests change the store,
 * then mostly reopen it on the same settings, so a result that lives only in memory shows up as a
 * mismatch. The list and the keys live apart, so the tests also cover what happens to one when the
 * other is refused, missing or unreadable.
 */
#include "images/ImageProviderStore.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/UserDefaults.h"
#include "support/InMemoryCredentialStore.h"
#include "support/SecretTool.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// One store with its own settings and keys, reopened on the same folders to see what a restarted
// application reads.
struct Fixture {
    // Declaration order matters: env and keys must exist before defaults and store are initialised
    // from them, and destruction runs the other way round, so the store goes while the settings
    // and keys it was given are still alive.
    TestEnvironment env;
    InMemoryCredentialStore keys;
    std::unique_ptr<UserDefaults> defaults = env.openDefaults();
    std::unique_ptr<ImageProviderStore> store = open(keys);

    std::unique_ptr<ImageProviderStore> open(CredentialStore &credentials)
    {
        return std::make_unique<ImageProviderStore>(*defaults, credentials, env.dataHome());
    }
    void restart()
    {
        // The store goes first because it was built on *defaults, and the old settings object is
        // gone before a new one opens. The keys object is not rebuilt, so stored keys outlive the
        // restart.
        store.reset();
        defaults.reset();
        defaults = env.openDefaults();
        store = open(keys);
    }
};

// The creation time is fixed, so two connections tie on it unless a test moves one. The id is not
// set here; the tests rely on each new config having its own.
ImageProviderConfig connection(const QString &name, const QStringList &modelIDs,
                               ImageWireFormat format = ImageWireFormat::openAICompatible)
{
    ImageProviderConfig config;
    config.displayName = name;
    config.baseURL = QStringLiteral("https://images.example.com/v1");
    config.format = format;
    config.modelIDs = modelIDs;
    config.createdAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    return config;
}

} // namespace

// Qt Test runs the private slots as test functions. Each builds its own Fixture, so none depends
// on what another left behind.
class ImageProviderStoreTest : public QObject {
    Q_OBJECT
private slots:
    void savingAddsOrReplacesInPlaceAndSurvivesARestart()
    {
        Fixture f;
        const auto first = connection("Cloud", {"dall-e-3"});
        const auto second = connection("Studio", {"sdxl"}, ImageWireFormat::automatic1111);
        QSignalSpy changed(f.store.get(), &ImageProviderStore::configsChanged);
        f.store->save(first, "k1");
        f.store->save(second, QString());
        // A copy keeps the id, and the id is what makes the save a replacement: the renamed
        // connection stays in first place instead of becoming a third entry.
        auto renamed = first;
        renamed.displayName = "Work";
        f.store->save(renamed, QString());
        QCOMPARE(changed.count(), 3);
        QCOMPARE(f.store->configs(), (QList<ImageProviderConfig>{renamed, second}));

        f.restart();
        QCOMPARE(f.store->configs(), (QList<ImageProviderConfig>{renamed, second}));
        const QJsonArray stored = QJsonDocument::fromJson(f.defaults->data(ImageProviderStore::storageKey)).array();
        QCOMPARE(stored.at(1).toObject().value("format"), "automatic1111");
        QCOMPARE(stored.at(0).toObject().value("id"), renamed.id.toString(QUuid::WithoutBraces).toUpper());
        // Six is the five fields that connection() sets plus the id, so a key written into the
        // record would break this count.
        QCOMPARE(stored.at(0).toObject().keys().size(), 6);
    }

    void keysAreTrimmedBlankKeysKeepTheStoredOneAndRemovalDeletesThem()
    {
        Fixture f;
        const auto config = connection("Cloud", {"m"});
        // The account name is a fixed prefix plus the id in upper case without braces. It has to
        // match the store's own spelling exactly, or the lookups below would miss the key.
        const QString account = "image-provider-" + config.id.toString(QUuid::WithoutBraces).toUpper();
        f.store->save(config, "  sk-one \n");
        QCOMPARE(f.keys.items().value(account), QStringLiteral("sk-one"));
        QVERIFY(f.store->hasKey(config.id));
        // Only whitespace, so nothing is left after trimming: the save goes through, but "sk-one"
        // stays instead of being overwritten with an empty key.
        f.store->save(config, " \t ");
        QCOMPARE(f.keys.items().value(account), QStringLiteral("sk-one"));

        // A key an older installation left in the settings goes with the connection too.
        f.defaults->setValue("api_key_" + account, "old");
        f.store->remove(config.id);
        QVERIFY(f.store->configs().isEmpty());
        QVERIFY(f.keys.items().isEmpty());
        QVERIFY(!f.defaults->contains("api_key_" + account));
        QVERIFY(!f.store->hasKey(config.id));

        // Removing an id nobody has still deletes its key and writes the list.
        const QUuid unknown = QUuid::createUuid();
        f.keys.write("image-provider-" + unknown.toString(QUuid::WithoutBraces).toUpper(), "left over");
        f.store->remove(unknown);
        QVERIFY(f.keys.items().isEmpty());
        // Writes may still be pending when remove returns, so the settings are read only after
        // waiting. An emptied list is stored as an empty array.
        f.store->waitForWrites();
        QCOMPARE(f.defaults->data(ImageProviderStore::storageKey), QByteArray("[]"));
    }

    void refusedKeyChangesNothing()
    {
        Fixture f;
        const auto first = connection("A", {"a"});
        f.store->save(first, "k");
        f.keys.setRefusesChanges(true);
        // Both a new connection and a change to an existing one must throw and leave the list as
        // it was, which means the key has to be accepted before the list changes.
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, f.store->save(connection("B", {"b"}), "k2"));
        auto renamed = first;
        renamed.displayName = "Renamed";
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, f.store->save(renamed, "k3"));
        QCOMPARE(f.store->configs(), QList<ImageProviderConfig>{first});
        // A later save that succeeds writes only what it saved.
        f.keys.setRefusesChanges(false);
        f.store->save(first, QString());
        f.restart();
        QCOMPARE(f.store->configs(), QList<ImageProviderConfig>{first});
    }

    void keyLivesInTheSecretServiceOnly()
    {
        REQUIRE_PRIVATE_KEYRING();
        Fixture f;
        SecretServiceCredentialStore keyring;
        // A second store on the same settings, but with the real keyring behind it; f.store still
        // uses the in-memory keys.
        auto store = f.open(keyring);
        const auto config = connection("Cloud", {"gpt-image-1"});
        const QString account = "image-provider-" + config.id.toString(QUuid::WithoutBraces).toUpper();
        store->save(config, " sk-image-secret ");
        QCOMPARE(secretToolLookup(account), QStringLiteral("sk-image-secret"));
        // The scan below proves something only once the list has reached the settings, hence the
        // wait and the flush before it.
        store->waitForWrites();
        f.defaults->flush();
        for (const QString &key : f.defaults->keys())
            QVERIFY(!f.defaults->data(key).contains("sk-image-secret"));
        store->remove(config.id);
        QCOMPARE(secretToolLookup(account), QString());
    }

    void ownershipAndModelsUseTrimmedIdsAndTheFirstConnection()
    {
        Fixture f;
        // Trimming leaves "dall-e-3" twice and two blanks, which are dropped. With the two ids of
        // the second connection that makes the four models expected below, so repeats are kept.
        const auto first = connection("First", {" dall-e-3 ", "", "dall-e-3", "\n"});
        const auto second = connection("Second", {"dall-e-3", "vendor/model"});
        f.store->save(first, QString());
        f.store->save(second, QString());
        QCOMPARE(f.store->config("dall-e-3")->id, first.id);
        QCOMPARE(f.store->config("vendor/model")->id, second.id);
        // Listed ids are trimmed but the id asked for is not: a different case or a leading space
        // finds nothing.
        QVERIFY(!f.store->config("DALL-E-3"));
        QVERIFY(!f.store->config(" dall-e-3"));
        const QList<APIModel> models = f.store->syntheticModels();
        QCOMPARE(models.size(), 4);
        QCOMPARE(models.first(), (APIModel{"dall-e-3", std::nullopt, QStringLiteral("image"), std::nullopt}));
        QCOMPARE(models.at(1).id, "dall-e-3");
        QCOMPARE(models.last().id, "vendor/model");
    }

    void pageOrderIsByCreationTimeWithTiesInStoredOrder()
    {
        Fixture f;
        // The latest connection is saved first, so stored order and page order differ. The two
        // ties must keep their saved order, which needs a stable sort.
        auto late = connection("Late", {"a"});
        late.createdAt = late.createdAt.addSecs(60);
        const auto tieOne = connection("Tie one", {"b"});
        const auto tieTwo = connection("Tie two", {"c"});
        for (const auto &config : {late, tieOne, tieTwo})
            f.store->save(config, QString());
        QStringList names;
        for (const ImageProviderConfig &config : f.store->sortedConfigs())
            names << config.displayName;
        QCOMPARE(names, (QStringList{"Tie one", "Tie two", "Late"}));
    }

    void recordsThatDoNotDecodeAreLeftOutAndTheValueIsKeptAside()
    {
        Fixture f;
        const auto good = connection("Good", {"dall-e-3"});
        QJsonObject noDate = toJson(good);
        noDate.remove("createdAt");
        // A fresh id makes the missing date the only reason to reject this record, not a clash
        // with the good one.
        noDate.insert("id", QUuid::createUuid().toString(QUuid::WithoutBraces));
        QJsonObject otherFormat = toJson(connection("Comfy", {"x"}));
        otherFormat.insert("format", "comfyUI");
        // Bad entries stand on both sides of the good one, and the last is not even an object, so
        // reading has to carry on past each failure.
        const QByteArray raw = QJsonDocument(QJsonArray{noDate, toJson(good), otherFormat, 7}).toJson(QJsonDocument::Compact);
        f.defaults->setData(ImageProviderStore::storageKey, raw);
        f.restart();
        QCOMPARE(f.store->configs(), QList<ImageProviderConfig>{good});
        QVERIFY(f.store->recoveredCopyPath());
        QFile copy(*f.store->recoveredCopyPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, including the records that were left out.
        QCOMPARE(copy.readAll(), raw);
    }
};
OVRI_TEST(ImageProviderStoreTest);

#include "tst_imageproviderstore.moc"
