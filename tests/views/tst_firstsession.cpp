#include "app/LegacyDefaultsMigrator.h"
#include "platform/AppPaths.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/SingleInstance.h"
#include "providers/CustomProviderConfig.h"
#include "support/ScriptedServerThread.h"
#include "support/SecretTool.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <unistd.h>

namespace {
const QString someChatId = "6E2D4C7A-0000-4000-8000-000000000001";
const QByteArray someChats = R"([{"id":"6E2D4C7A-0000-4000-8000-000000000001","title":"Older chat","messages":[],)"
                             R"("createdAt":700000000,"updatedAt":700000000,"hasUnread":false}])";

void fillDomain(const TestEnvironment &env, const QString &name, const QHash<QString, QByteArray> &values)
{
    auto domain = env.openDefaults(name);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        domain->setData(it.key(), it.value());
}

QByteArray olderProviders()
{
    CustomProviderConfig config;
    config.id = QUuid::createUuid();
    config.baseURL = "http://127.0.0.1:9/v1";
    config.modelIDs = {"older-model"};
    config.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    config.customName = "Older provider";
    return QJsonDocument(QJsonArray{toJson(config)}).toJson(QJsonDocument::Compact);
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

bool fileUnderHolds(const QString &folder, const QByteArray &text)
{
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}
} // namespace

class FirstSessionTest : public QObject {
    Q_OBJECT
private slots:
    // Settings of an older installation are what the stores read in the very first session: nothing reads
    // settings before they have come over.
    void olderSettingsAreWhatTheFirstSessionReads()
    {
        REQUIRE_PRIVATE_KEYRING(); // the application reads the keyring at start
        TestEnvironment env;
        fillDomain(env, "TavoChat",
                   {{"tavo_conversations", someChats},
                    {"tavo_custom_providers", olderProviders()},
                    {"model_favorites", R"(["older-model","other-model"])"},
                    {"ovri_always_allow_tool_calls", "false"},
                    {"app_theme", R"("Light")"}});

        QProcess probe;
        probe.setProcessEnvironment(offscreen());
        probe.start(FIRST_SESSION_PROBE);
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitCode(), 0);
        const QByteArray lastLine = probe.readAllStandardOutput().trimmed().split('\n').last();
        const QJsonObject seen = QJsonDocument::fromJson(lastLine).object();
        QCOMPARE(seen.value("providers"), QJsonArray{"Older provider"});
        QCOMPARE(seen.value("favourites"), (QJsonArray{"older-model", "other-model"}));
        QCOMPARE(seen.value("alwaysAllow"), QJsonValue(false));
        QCOMPARE(seen.value("theme"), QJsonValue("Light"));
    }

    // An older installation's keys at the first launch of the real program, which then ends on SIGTERM as at
    // logout: with the test session's keyring they move there and leave the older settings; with no keyring
    // they stay where they were and are never copied into ours.
    void olderKeysAtTheFirstLaunch_data()
    {
        QTest::addColumn<bool>("keyringRuns");
        QTest::newRow("keyring") << true;
        QTest::newRow("no keyring") << false;
    }
    void olderKeysAtTheFirstLaunch()
    {
        QFETCH(bool, keyringRuns);
        REQUIRE_PRIVATE_KEYRING();
        TestEnvironment env;
        const QString account = "custom-provider-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QByteArray key = "sk-older-" + QUuid::createUuid().toString(QUuid::Id128).toUtf8();
        const QString keyEntry = "api_key_" + account;
        fillDomain(env, "TavoChat", {{"tavo_conversations", someChats}, {keyEntry, '"' + key + '"'}});

        QProcess program;
        QProcessEnvironment environment = offscreen();
        if (!keyringRuns)
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + env.root() + "/no-bus");
        program.setProcessEnvironment(environment);
        program.start(OVRI_PROGRAM);
        const QString socket = SingleInstance::socketPath({AppPaths::configFolder(), AppPaths::dataFolder()});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 30000);
        // The older chats come over once the window's content is built (and are kept as one file each now).
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.defaultsFolder() + "/tavo_conversations/" + someChatId + ".json"), 30000);
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        auto defaults = env.openDefaults();
        QVERIFY(!fileUnderHolds(env.defaultsFolder(), key));
        const auto older = env.openDefaults("TavoChat");
        if (keyringRuns) {
            QCOMPARE(secretToolLookup(account).toUtf8(), key);
            QVERIFY(!older->contains(keyEntry));
            QVERIFY(!fileUnderHolds(env.root(), key));
            QCOMPARE(LegacyDefaultsMigrator::keysLeftBehindIn(*defaults), std::nullopt);
            SecretServiceCredentialStore().remove(account);
        } else {
            QCOMPARE(secretToolLookup(account), QString());
            QCOMPARE(older->data(keyEntry), '"' + key + '"');
            QCOMPARE(LegacyDefaultsMigrator::keysLeftBehindIn(*defaults), env.defaultsFolder("TavoChat"));
        }
    }

    // Run by root, as containers and CI often run it, the program opens its first web view (a model page)
    // and goes on: the web engine, whose sandbox refuses root, would otherwise end the whole program there.
    void asRootTheFirstWebViewOpensAndTheProgramGoesOn()
    {
        if (::geteuid() != 0)
            QSKIP("only root is refused by the web engine's sandbox");
        ScriptedServerThread server([](ScriptedHttpServer &http) {
            http.script("GET", "/model", {ScriptedResponse::text(200, "A model's page")});
        });
        QProcess probe;
        QProcessEnvironment environment = offscreen();
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX"); // set for this test process, not in a user's shell
        probe.setProcessEnvironment(environment);
        probe.start(MODEL_PAGE_PROBE, {server.url("/model").toString()});
        QVERIFY(probe.waitForFinished(120000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.readAllStandardOutput().trimmed(), QByteArray("loaded"));
        QCOMPARE(probe.exitCode(), 0);
    }
};
OVRI_TEST(FirstSessionTest);

#include "tst_firstsession.moc"
