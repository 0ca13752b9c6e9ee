/*
 * Tests the page model for one custom provider connection: its header, model list, nicknames,
 * switch, logo and key. Each test adds a connection through its own ProviderSettingsFixture, gives
 * the fixture's services to a CustomProviderDetailModel and selects the connection with
 * setConnectionId. It then calls the page directly and checks both what the page reports and what
 * reached the fixture's providers, preferences, keys or logos. Model refreshes run against a
 * scripted HTTP server and end later, so their outcome is polled; the keyring tests read stored
 * secrets back through secretToolLookup.
 */
#include "ProviderSettingsFixture.h"
#include "platform/SecretServiceCredentialStore.h"
#include "support/SecretTool.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"
#include "views/providers/CustomProviderDetailModel.h"

#include <QDir>
#include <QImage>

using Body = CustomProviderDetailModel::BodyState;

namespace {

// The names of the files in the logo folder. Tests compare the whole list, so a file left behind
// shows up as an extra entry. A folder that doesn't exist gives an empty list.
QStringList logoFiles(const ProviderLogoStore &logos)
{
    return QDir(logos.directory()).entryList(QDir::Files);
}

// Writes a 40 × 20 image of one colour and returns its path. QImage::save picks the format from
// the suffix, so `name` needs one it knows.
QString writeImage(const QString &folder, const QString &name, QColor colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + u'/' + name;
    image.save(path);
    return path;
}

} // namespace

class CustomProviderDetailTest : public QObject {
    Q_OBJECT
private slots:
    void headerNamesTheConnection_data()
    {
        QTest::addColumn<std::optional<QString>>("customName");
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // A name that is unset or only spaces falls back to "OpenAI" as the title, with the
        // address alone below. With a real name, which is trimmed, "OpenAI" moves to the front of
        // the subtitle.
        QTest::newRow("no name") << std::optional<QString>() << "https://a.test/v1" << "OpenAI" << "https://a.test/v1";
        QTest::newRow("blank name") << std::optional<QString>("   ") << "" << "OpenAI" << "No base URL set";
        QTest::newRow("named") << std::optional<QString>(" Work ") << "https://a.test/v1" << "Work"
                               << "OpenAI · https://a.test/v1";
        QTest::newRow("named, no address") << std::optional<QString>("Work") << "" << "Work" << "OpenAI · No base URL set";
    }

    void headerNamesTheConnection()
    {
        QFETCH(std::optional<QString>, customName);
        QFETCH(QString, baseURL);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        ProviderSettingsFixture f;
        // The connection is added first to get an id; the row's address text and name are then put
        // on that config and saved under the same id. It has no model ids, hence the empty body
        // below.
        CustomProviderConfig config = f.addConnection(QUrl(baseURL), {});
        config.baseURL = baseURL;
        config.customName = customName;
        f.providers->save(config, {});
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        QCOMPARE(page.title(), title);
        QCOMPARE(page.subtitle(), subtitle);
        QCOMPARE(page.bodyState(), Body::Empty);
    }

    void refreshWithoutAStoredKeyAsksForOneWithoutARequest()
    {
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        const CustomProviderConfig config = f.addConnection(server.url("/v1"), {"m"}, QString());
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        // Text typed into the key card but not saved must not be used for the request.
        page.keyCard()->setApiKeyInput("sk-typed-not-saved");
        page.refreshModels();
        // Compared without waiting: a missing key has to be reported before refreshModels returns.
        QCOMPARE(page.bodyState(), Body::Error);
        QCOMPARE(page.fetchError(), CustomProviderDetailModel::missingKeyText);
        QVERIFY(server.requests().isEmpty());
    }

    void refreshStoresTheSortedIdsAndKeepsTheKey()
    {
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        // Two replies for two refreshes: an unsorted list with "b-model" twice, then an empty one.
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, modelListBody({"b-model", "A-model", "a-model", "b-model"})),
                                            ScriptedResponse::json(200, modelListBody({}))});
        const CustomProviderConfig config = f.addConnection(server.url("/v1"), {"typed-by-hand"}, "sk-stored");
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        page.refreshModels();
        // The reply needs the event loop, so right after the call the page is still fetching.
        QCOMPARE(page.bodyState(), Body::Fetching);
        QTRY_COMPARE(page.bodyState(), Body::List);
        QCOMPARE(server.requests().first().headers.value("authorization"), QByteArray("Bearer sk-stored"));
        // Duplicates are kept, so four ids stay four rows. "typed-by-hand" is gone because the
        // fetched list replaces the stored one and isn't merged with it.
        const QStringList sorted{"A-model", "a-model", "b-model", "b-model"};
        QCOMPARE(f.providers->configs().first().modelIDs, sorted);
        QCOMPARE(page.models()->rowCount(), 4);
        QCOMPARE(f.keys.read(customProviderKeyAccount(config.id)), QString("sk-stored"));

        // A provider that lists nothing leaves the stored list as it was.
        page.refreshModels();
        QTRY_COMPARE(page.bodyState(), Body::Error);
        QCOMPARE(page.fetchError(), CustomProviderDetailModel::noModelsText);
        QCOMPARE(f.providers->configs().first().modelIDs, sorted);
    }

    void aFetchEndingAfterEditsAppliesOnlyItsIdsAndNothingAfterARemoval()
    {
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        ScriptedResponse slow = ScriptedResponse::json(200, {});
        // The JSON is complete only with the second piece, which comes after a 300 ms pause. That
        // leaves time to change the connection while the fetch is still running.
        slow.pieces = {R"({"data":[{"id":"fetched"})", "]}"};
        slow.pause = std::chrono::milliseconds(300);
        server.script("GET", "/v1/models", {slow});
        const CustomProviderConfig config = f.addConnection(server.url("/v1"), {"old"});
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        page.refreshModels();
        // Renames the connection during the fetch. If the fetch saved the config it had started
        // with, the new name would be lost; it has to put its ids on the current one.
        CustomProviderConfig edited = f.providers->configs().first();
        edited.customName = "Renamed";
        f.providers->save(edited, {});
        QTRY_VERIFY(!page.isFetchingModels());
        QCOMPARE(f.providers->configs().first().customName, QString("Renamed"));
        QCOMPARE(f.providers->configs().first().modelIDs, QStringList({"fetched"}));

        page.refreshModels();
        // Removed while a second fetch runs. The wait below lets that fetch end, and only then
        // does the empty list show that it didn't save the connection again.
        page.removeConnection();
        QVERIFY(!page.exists());
        QTRY_VERIFY(!page.isFetchingModels());
        QVERIFY(f.providers->configs().isEmpty());
    }

    void anInvalidAddressFailsWithItsText()
    {
        ProviderSettingsFixture f;
        const CustomProviderConfig config = f.addConnection(QUrl(), {"m"});
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        page.refreshModels();
        QTRY_COMPARE(page.bodyState(), Body::Error);
        // The message quotes the address as stored, here the empty text.
        QCOMPARE(page.fetchError(), "\"\" isn't a valid base URL.");
        QCOMPARE(f.providers->configs().first().modelIDs, QStringList({"m"}));
    }

    void removingAnIdRemovesEveryTrimmedEqualEntry()
    {
        ProviderSettingsFixture f;
        // " x ", "x\r" and "x" are all "x" once trimmed. They show as three rows beside "y", and
        // removing "x" takes out all three, leaving one row.
        const CustomProviderConfig config = f.addConnection(QUrl("https://a.test/v1"), {" x ", "y", "x\r", "x"});
        f.preferences->toggleFavorite("x");
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        QCOMPARE(page.models()->rowCount(), 4);
        QCOMPARE(page.models()->rows().first().modelId, "x");
        page.removeModelId("x");
        QCOMPARE(f.providers->configs().first().modelIDs, QStringList({"y"}));
        QCOMPARE(page.models()->rowCount(), 1);
        // Removing an id changes only this connection's list: the favourite mark and the stored
        // key stay.
        QVERIFY(f.preferences->favoriteIDs().contains("x"));
        QCOMPARE(f.keys.read(customProviderKeyAccount(config.id)), QString("sk-stored"));
    }

    void rowsShowNicknamesAndFavourites()
    {
        ProviderSettingsFixture f;
        const CustomProviderConfig config = f.addConnection(QUrl("https://a.test/v1"), {"m"});
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        QCOMPARE(page.nicknameDraft("m"), QString());
        QCOMPARE(page.models()->rows().first().secondLine, "No custom nickname");
        // A nickname of only spaces stores nothing, while " Mine " below is stored without its
        // outer spaces.
        page.saveNickname("m", "  ");
        QVERIFY(f.preferences->nicknames().isEmpty());
        page.saveNickname("m", " Mine ");
        QCOMPARE(page.models()->rows().first().secondLine, "Mine");
        QVERIFY(page.models()->rows().first().hasNickname);
        page.toggleFavorite("m");
        QVERIFY(page.models()->rows().first().isFavorite);
    }

    void theSwitchTurnsOnlyThisConnectionOff()
    {
        ProviderSettingsFixture f;
        const CustomProviderConfig config = f.addConnection(QUrl("https://a.test/v1"), {"m"});
        // A second connection, so that the comparison with the whole disabled set below shows that
        // only the first was turned off.
        const CustomProviderConfig other = f.addConnection(QUrl("https://b.test/v1"), {"n"});
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        QCOMPARE(page.switchToolTip(), "Turn OpenAI off — this connection only, doesn't affect Tavo or your other providers");
        page.toggleProvider();
        QVERIFY(!page.providerEnabled());
        QCOMPARE(f.preferences->disabledProviderIDs(), QSet<QString>({ModelProviderKey::custom(config.id).storedID()}));
        QCOMPARE(page.switchToolTip(), "Turn OpenAI back on");
        page.toggleProvider();
        QVERIFY(f.preferences->disabledProviderIDs().isEmpty());
        Q_UNUSED(other);
    }

    // A new logo is written first, named by the connection, and only then is the old file deleted.
    void logosAreReplacedAndResetWithoutOrphans()
    {
        ProviderSettingsFixture f;
        const CustomProviderConfig config = f.addConnection(QUrl("https://a.test/v1"), {"m"});
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        QVERIFY(!page.hasCustomLogo());

        // setLogoFrom returns a task, which has to be run to its end before the stored file name
        // and the folder are checked.
        TaskRunner::run(page.setLogoFrom(writeImage(f.env.root(), "red.png", Qt::red)));
        QVERIFY(page.hasCustomLogo());
        // The name is optional; the check above ends the test if no logo was set, before the value
        // is taken.
        const QString first = *f.providers->configs().first().customLogoFileName;
        QCOMPARE(logoFiles(f.logos), QStringList{first});
        QVERIFY(page.customLogoUrl().isLocalFile());

        TaskRunner::run(page.setLogoFrom(writeImage(f.env.root(), "blue.png", Qt::blue)));
        const QString second = *f.providers->configs().first().customLogoFileName;
        // The new logo needs a name of its own, since writing over the old file would leave the
        // saved connection without its old logo if a later step failed.
        QVERIFY(second != first);
        QCOMPARE(logoFiles(f.logos), QStringList{second});

        // A file that is no image changes nothing.
        QFile text(f.env.root() + "/notes.png");
        // The name ends in .png but the content is text, so the file has to be refused for what it
        // holds, not for its suffix.
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not an image") > 0);
        // Closing writes out the buffered text, so the page reads the full content.
        text.close();
        TaskRunner::run(page.setLogoFrom(text.fileName()));
        QCOMPARE(f.providers->configs().first().customLogoFileName, second);

        page.resetLogo();
        QVERIFY(!page.hasCustomLogo());
        QVERIFY(logoFiles(f.logos).isEmpty());
    }

    void removingTheConnectionDeletesItsKeyAndLogo()
    {
        REQUIRE_PRIVATE_KEYRING();
        // Declared before the fixture that is told to use it, so it is destroyed after it.
        SecretServiceCredentialStore keyring;
        ProviderSettingsFixture f;
        f.useKeyring(keyring);
        const CustomProviderConfig config = f.addConnection(QUrl("https://a.test/v1"), {"m"}, "sk-to-remove");
        // The nickname belongs to the model id and not to the connection, so it has to outlast the
        // removal.
        f.preferences->setNickname("Kept", "m");
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        TaskRunner::run(page.setLogoFrom(writeImage(f.env.root(), "red.png", Qt::red)));
        QCOMPARE(secretToolLookup(customProviderKeyAccount(config.id)), "sk-to-remove");

        page.removeConnection();
        QVERIFY(!page.exists());
        // The lookup finds nothing any more, which it reports as an empty string.
        QCOMPARE(secretToolLookup(customProviderKeyAccount(config.id)), QString());
        QVERIFY(logoFiles(f.logos).isEmpty());
        QCOMPARE(f.preferences->nickname("m"), QString("Kept"));
    }

    void theKeyCardSavesTrimmedAndKeepsTheKeyWhenBlank()
    {
        REQUIRE_PRIVATE_KEYRING();
        SecretServiceCredentialStore keyring;
        ProviderSettingsFixture f;
        f.useKeyring(keyring);
        // A null key adds the connection without a stored one, so the card starts with no saved
        // key.
        const CustomProviderConfig config = f.addConnection(QUrl("https://a.test/v1"), {"m"}, QString());
        CustomProviderDetailModel page(f.services());
        page.setConnectionId(config.id.toString());
        APIKeyCardModel &card = *page.keyCard();
        page.appear();
        QVERIFY(!card.hasSavedKey());
        card.setApiKeyInput("  sk-spaced  ");
        card.save();
        QCOMPARE(card.saveMessage(), APIKeyCardModel::savedText);
        // Only the stored key is trimmed; the field keeps the text as it was typed.
        QCOMPARE(card.apiKeyInput(), "  sk-spaced  ");
        QCOMPARE(secretToolLookup(customProviderKeyAccount(config.id)), "sk-spaced");
        QVERIFY(card.hasSavedKey());

        // Saving a blank field reports success but leaves the stored key alone, so clearing the
        // field is no way to delete a key.
        card.setApiKeyInput("   ");
        card.save();
        QCOMPARE(card.saveMessage(), APIKeyCardModel::savedText);
        QVERIFY(card.hasSavedKey());
        QCOMPARE(secretToolLookup(customProviderKeyAccount(config.id)), "sk-spaced");

        // Coming back shows the stored key in place of unsaved text.
        card.setApiKeyInput("unsaved");
        // appear() loads the field from the stored key again and so drops the text that wasn't
        // saved.
        page.appear();
        QCOMPARE(card.apiKeyInput(), "sk-spaced");
        f.providers->remove(config.id);
    }
};
OVRI_TEST(CustomProviderDetailTest);

#include "tst_customproviderdetail.moc"
