/*
 * Runs LegacyDefaultsMigrator against settings domains written under two older names and checks
 * what arrives in the current one. A test fills the older domains first, opens its own defaults,
 * calls migrateIfNeeded and then compares raw bytes, so a value that was changed on the way would
 * show. The conversations list steers the outcome: it decides whether anything is copied and which
 * older domain is used. API keys take a separate path into the credential store, which the tests
 * can make refuse changes. Each test has its own TestEnvironment, so no settings carry over
 * between them.
 */
#include "app/ChatViewModel.h"
#include "app/LegacyDefaultsMigrator.h"
#include "platform/SecretServiceCredentialStore.h"
#include "support/SecretTool.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QTest>
#include <QUuid>

namespace {
const QString conversations = QStringLiteral("tavo_conversations");
// Both lists are kept as raw JSON bytes because the tests compare stored bytes, not parsed values.
const QByteArray someChats = R"([{"id":"6E2D4C7A-0000-4000-8000-000000000001"}])";
const QByteArray noChats = "[]";

// Fills an older application's domain the way that build left it.
void fillDomain(const TestEnvironment &env, const QString &name, const QHash<QString, QByteArray> &values)
{
    // The handle is given up on return, so the migrator finds no older domain held open by a test.
    auto domain = env.openDefaults(name);
    // QHash has no fixed order, so the entries must not depend on which of them is written first.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        domain->setData(it.key(), it.value());
}
} // namespace

class LegacyMigrationTest : public QObject {
    Q_OBJECT
private slots:
    void emptyOrMissingList_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<bool>("emptyOrMissing");
        // An absent key is its own case, which is why the column is an optional and not a plain
        // byte array.
        QTest::newRow("absent") << std::optional<QByteArray>() << true;
        QTest::newRow("empty array") << std::optional<QByteArray>("[]") << true;
        // Whitespace is legal around and inside a JSON array, so comparing with the two bytes []
        // would not be enough.
        QTest::newRow("empty array with spaces") << std::optional<QByteArray>(" [ ]\n") << true;
        QTest::newRow("array") << std::optional<QByteArray>("[1]") << false;
        QTest::newRow("object") << std::optional<QByteArray>("{}") << false;
        // The stored value is a JSON text whose content is [], not an array, and it counts as the
        // user's data.
        QTest::newRow("text that reads []") << std::optional<QByteArray>("\"[]\"") << false;
        QTest::newRow("number") << std::optional<QByteArray>("0") << false;
        QTest::newRow("Boolean") << std::optional<QByteArray>("true") << false;
        QTest::newRow("not JSON") << std::optional<QByteArray>("[1,") << false;
        // A check that only looks for two brackets among blanks would accept this row and the
        // stored value could be replaced.
        QTest::newRow("brackets reversed") << std::optional<QByteArray>("] [") << false;
        QTest::newRow("empty array and more") << std::optional<QByteArray>("[] x") << false;
        // The inner array is an element, so the outer one has a length of one.
        QTest::newRow("array of an empty array") << std::optional<QByteArray>("[[]]") << false;
        QTest::newRow("nothing stored") << std::optional<QByteArray>("") << false;
    }
    void emptyOrMissingList()
    {
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(bool, emptyOrMissing);
        QCOMPARE(LegacyDefaultsMigrator::jsonArrayIsEmptyOrMissing(stored), emptyOrMissing);
    }

    void freshInstallationOnlySetsTheFlag()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        // Comparing the whole key list, not just the flag, proves that no empty entries are
        // created when there is nothing to copy.
        QCOMPARE(defaults->keys(), QStringList{LegacyDefaultsMigrator::doneKey});
        QCOMPARE(defaults->value(LegacyDefaultsMigrator::doneKey), QJsonValue(true));
    }

    // When this application holds chats (or a list it cannot read, which may be chats), nothing is copied.
    void ownChatsBlockTheCopy_data()
    {
        QTest::addColumn<QByteArray>("own");
        QTest::newRow("one conversation") << someChats;
        QTest::newRow("unreadable list") << QByteArray("[{broken");
    }
    void ownChatsBlockTheCopy()
    {
        QFETCH(QByteArray, own);
        TestEnvironment env;
        // The added space makes the older list differ from someChats by one byte. Without it the
        // row "one conversation" would pass even if the older list had replaced the equal one
        // here.
        fillDomain(env, "Ovri-desktop", {{conversations, someChats + " "}, {"app_theme", "\"dark\""}});
        auto defaults = env.openDefaults();
        // setData stores bytes as they are, which allows the row with broken JSON.
        defaults->setData(conversations, own);
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        QCOMPARE(defaults->data(conversations), own);
        QVERIFY(!defaults->contains("app_theme"));
        // The flag is set although nothing was copied: finding chats here settles the matter for
        // good.
        QCOMPARE(defaults->value(LegacyDefaultsMigrator::doneKey), QJsonValue(true));
    }

    void firstOlderDomainWithChatsIsCopied()
    {
        TestEnvironment env;
        fillDomain(env, "Ovri-desktop",
                   {{conversations, someChats},
                    {"tavo_projects", "[{\"id\":\"P\"}]"},
                    {"model_favorites", "[\"a\"]"},
                    {"selected_model_id", "\"older-model\""},
                    {"custom_instructions", "\"be brief\""},
                    {"app_font_size", "15"},
                    {"ovri_memories", "[{\"text\":\"x\"}]"}});
        // This domain has a non-empty list too, so it would qualify by itself. It loses because
        // Ovri-desktop comes first, and only_in_tavochat shows that the domains are not merged.
        fillDomain(env, "TavoChat", {{conversations, "[1,2]"}, {"only_in_tavochat", "true"}});

        auto defaults = env.openDefaults();
        defaults->setData(conversations, noChats);              // empty list: replaced
        defaults->setData("tavo_projects", noChats);             // empty list: replaced
        defaults->setData("selected_model_id", "\"mine\"");      // text: kept
        defaults->setData("custom_instructions", "not json");    // not JSON: kept
        defaults->setData("ovri_memories", "[{\"text\":\"y\"}]"); // non-empty list: kept
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        defaults.reset();

        // The defaults were released before being opened again, so the comparisons below see what
        // was stored and not what the first object held in memory.
        defaults = env.openDefaults();
        QCOMPARE(defaults->data(conversations), someChats);
        QCOMPARE(defaults->data("tavo_projects"), QByteArray("[{\"id\":\"P\"}]"));
        // These two keys, model_favorites and app_font_size, did not exist here before, so they
        // are simply added.
        QCOMPARE(defaults->data("model_favorites"), QByteArray("[\"a\"]"));
        QCOMPARE(defaults->data("app_font_size"), QByteArray("15"));
        QCOMPARE(defaults->data("selected_model_id"), QByteArray("\"mine\""));
        QCOMPARE(defaults->data("custom_instructions"), QByteArray("not json"));
        QCOMPARE(defaults->data("ovri_memories"), QByteArray("[{\"text\":\"y\"}]"));
        QVERIFY(!defaults->contains("only_in_tavochat"));
        // The older domain is only read.
        QCOMPARE(env.openDefaults("Ovri-desktop")->data("model_favorites"), QByteArray("[\"a\"]"));
    }

    void olderDomainWithoutChatsIsPassedOver()
    {
        TestEnvironment env;
        // An empty conversations list rules out the whole domain, its other settings included. The
        // theme therefore has to come out as "dark" from TavoChat, not "light" from here.
        fillDomain(env, "Ovri-desktop", {{conversations, noChats}, {"app_theme", "\"light\""}});
        fillDomain(env, "TavoChat", {{conversations, someChats}, {"app_theme", "\"dark\""}});
        auto defaults = env.openDefaults();
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        QCOMPARE(defaults->data(conversations), someChats);
        QCOMPARE(defaults->value("app_theme"), QJsonValue("dark"));
    }

    void emptySourceListNeverReplacesAnEmptyOne()
    {
        TestEnvironment env;
        fillDomain(env, "TavoChat", {{conversations, someChats}, {"tavo_projects", noChats}});
        auto defaults = env.openDefaults();
        // The blanks tell the two empty lists apart: had the older [] been copied over this one,
        // the bytes would differ.
        defaults->setData("tavo_projects", " [ ] ");
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        QCOMPARE(defaults->data("tavo_projects"), QByteArray(" [ ] "));
    }

    void runsOncePerInstallation()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        // The older domain appears only after the first call has set the flag, so the second call
        // must ignore it even though it holds chats and this application has none.
        fillDomain(env, "Ovri-desktop", {{conversations, someChats}});
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        QVERIFY(!defaults->contains(conversations));
    }

    // Keys an older build kept in its settings go to the credential store, never into ours in the clear, and
    // leave the older settings once they are safe there. A key the store holds already is the current one.
    void olderKeysMoveToTheCredentialStore()
    {
        TestEnvironment env;
        // This account is filled before the migration, so the older sk-stale meets a newer key
        // under the same name.
        env.credentials().write("custom-provider-B", "sk-current");
        fillDomain(env, "TavoChat",
                   {{conversations, someChats},
                    {"api_key_tavodevs-api-key", "\"sk-older\""},
                    {"api_key_custom-provider-B", "\"sk-stale\""},
                    {"api_key_blank", "\"\""}});
        auto defaults = env.openDefaults();
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        // The account name is the settings key without its prefix: api_key_tavodevs-api-key
        // becomes tavodevs-api-key.
        QCOMPARE(env.credentials().items().value("tavodevs-api-key"), QString("sk-older"));
        QCOMPARE(env.credentials().items().value("custom-provider-B"), QString("sk-current"));
        QVERIFY(!env.credentials().items().contains("blank"));
        for (const QString &key : defaults->keys())
            QVERIFY2(!key.startsWith("api_key_"), qPrintable(key));
        // The stale key has left the older settings too, although its value was dropped in favour
        // of the stored one. The entry api_key_blank was not moved and stays, yet the next check
        // shows that it does not count as left behind.
        QCOMPARE(env.openDefaults("TavoChat")->keys(), (QStringList{"api_key_blank", conversations}));
        QCOMPARE(LegacyDefaultsMigrator::keysLeftBehindIn(*defaults), std::nullopt);
    }

    // With no credential store to take them, older keys stay where they were (never copied here in the clear)
    // and the chat window says so; a later start with the store available moves them.
    void olderKeysStayWhereTheyWereWithoutAKeyring()
    {
        TestEnvironment env;
        fillDomain(env, "TavoChat", {{conversations, someChats}, {"api_key_tavodevs-api-key", "\"sk-older\""}});
        // The refusal must be in place before the migration, or the key would move on the first
        // call.
        env.credentials().setRefusesChanges(true);
        auto defaults = env.openDefaults();
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        QVERIFY(!defaults->contains("api_key_tavodevs-api-key"));
        QCOMPARE(defaults->data(conversations), someChats);
        QCOMPARE(env.openDefaults("TavoChat")->value("api_key_tavodevs-api-key"), QJsonValue("sk-older"));
        const QString olderFolder = env.defaultsFolder("TavoChat");
        // The result is the folder of the older domain, which the notice below has to show so that
        // the user can find the keys.
        QCOMPARE(LegacyDefaultsMigrator::keysLeftBehindIn(*defaults), olderFolder);
        {
            ChatViewModel chat(*defaults, env.dataHome() + "/Ovri");
            const QString notice = chat.storedDataNotice().value_or(QString());
            QVERIFY2(notice.contains("API keys saved by an earlier version could not be moved into your system "
                                       "keyring, so they were not brought over.")
                         && notice.contains(olderFolder),
                     qPrintable(notice));
        }

        env.credentials().setRefusesChanges(false);
        // Unlike in runsOncePerInstallation, a repeated call has work left here: the key goes to
        // the store first and then disappears from the older domain.
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults);
        QCOMPARE(env.credentials().items().value("tavodevs-api-key"), QString("sk-older"));
        QVERIFY(!env.openDefaults("TavoChat")->contains("api_key_tavodevs-api-key"));
        QCOMPARE(LegacyDefaultsMigrator::keysLeftBehindIn(*defaults), std::nullopt);
        ChatViewModel chat(*defaults, env.dataHome() + "/Ovri");
        QVERIFY(!chat.storedDataNotice().value_or(QString()).contains("API keys"));
    }

    // Through the real Secret Service: the moved key is an item other programs can read, and no file holds it.
    void olderKeyMovesIntoTheKeyring()
    {
        REQUIRE_PRIVATE_KEYRING();
        TestEnvironment env;
        SecretServiceCredentialStore keyring;
        // A random account and a random key keep this run apart from items of other runs, and a
        // match in the file search below can only come from this key.
        const QString account = "custom-provider-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString key = "sk-older-" + QUuid::createUuid().toString(QUuid::Id128);
        // The JSON quotes are put on by hand, which works because the key holds only letters,
        // digits and hyphens and needs no escaping.
        fillDomain(env, "Ovri-desktop", {{conversations, someChats}, {"api_key_" + account, '"' + key.toUtf8() + '"'}});
        auto defaults = env.openDefaults();
        LegacyDefaultsMigrator::migrateIfNeeded(*defaults, keyring);
        // Settings still waiting to be written would escape the search below, so they are flushed
        // to disk first.
        defaults->flush();

        QCOMPARE(secretToolLookup(account), key);
        for (QDirIterator it(env.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            // A file that cannot be opened fails the test, since skipping it would leave its
            // content unchecked.
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(key.toUtf8()), qPrintable(file.fileName()));
        }
        keyring.remove(account);
    }
};
OVRI_TEST(LegacyMigrationTest);

#include "tst_legacymigration.moc"
