/*
 * Drives the custom provider editor model through a fixture that supplies its provider store, its
 * key store and a clock that moves when the test advances it. Most cases follow one path: text
 * goes into the key and address fields, a delay runs out on that manual clock, a request reaches a
 * scripted local HTTP server, and the answer fills the model text and the status. The other cases
 * cover what may be saved, where the key ends up and what a repeated or refused save leaves
 * behind. The delay follows the manual clock while the network answer needs the real event loop,
 * so tests first advance the clock and then wait with QTRY_COMPARE.
 */
#include "ProviderSettingsFixture.h"
#include "platform/SecretServiceCredentialStore.h"
#include "providers/KnownProviderDefaults.h"
#include "support/SecretTool.h"
#include "support/TestMain.h"
#include "views/providers/CustomProviderEditorModel.h"

#include <QDirIterator>
#include <QSignalSpy>

using Status = CustomProviderEditorModel::FetchStatus;

class CustomProviderEditorTest : public QObject {
    Q_OBJECT

    // Types `text` into the key field one character at a time, `gap` apart on the editor's clock.
    static void typeKey(CustomProviderEditorModel &editor, ManualTypewriterClock &clock, const QString &text,
                        std::chrono::milliseconds gap)
    {
        // Starts at 1, so the first call already holds one character: "sk-abc" becomes six calls,
        // "s", "sk" and so on up to the full key.
        for (qsizetype i = 1; i <= text.size(); ++i) {
            editor.setApiKey(text.left(i));
            // The clock moves after the last character too, so on return `gap` has already passed
            // since the final keystroke. Callers have to count that in when they work out how much
            // of the delay is left.
            clock.advance(gap);
        }
    }

private slots:
    void aNewConnectionStartsAtOpenAIWithSaveDisabled()
    {
        ProviderSettingsFixture f;
        CustomProviderEditorModel editor(f.services());
        QCOMPARE(editor.brand(), ProviderBrand::openAI);
        QCOMPARE(editor.baseURL(), *KnownProviderDefaults::baseURL(ProviderBrand::openAI));
        QCOMPARE(editor.format(), APIRequestFormat::openAICompatible);
        QCOMPARE(editor.fetchStatus(), Status::Idle);
        QVERIFY(editor.modelIDsText().isEmpty() && editor.apiKey().isEmpty());
        QVERIFY(!editor.canSave());
        QCOMPARE(editor.title(), "Add Custom Provider");
        QCOMPARE(editor.keyPlaceholder(), "Paste your OpenAI API key");
        QCOMPARE(editor.sortedBrands(),
                 QStringList({"anthropic", "cerebras", "cohere", "deepSeek", "fireworks", "google", "groq", "mistral",
                              "nvidia", "openAI", "openRouter", "perplexity", "together", "xAI"}));

        // Each half of the input is checked alone: models without a key can't be saved, and
        // further down a key without models can't either.
        editor.setModelIDsText("gpt-4o");
        QVERIFY(!editor.canSave()); // a new connection needs its key
        // Spaces around the key do no harm here, since the key still counts as present once they
        // are ignored.
        editor.setApiKey("  sk-new ");
        QVERIFY(editor.canSave());
        // Text made up of separators and white space parses to no ids at all, so Save goes off
        // again although the field isn't empty.
        editor.setModelIDsText(" ,\n , \r\n");
        QVERIFY(!editor.canSave());
    }

    void editingStartsFromTheStoredConnectionWithoutItsKey()
    {
        ProviderSettingsFixture f;
        CustomProviderConfig stored = customProviderConnection(ProviderBrand::meta, APIRequestFormat::googleGemini,
                                                               {"m-1", "m-2"});
        stored.customName = "Mine";
        // The connection has to be stored before the editor opens, because setExistingId receives
        // just the id and the rest must be looked up.
        f.providers->save(stored, "sk-stored");
        CustomProviderEditorModel editor(f.services());
        editor.setExistingId(stored.id.toString());

        QCOMPARE(editor.brand(), ProviderBrand::meta);
        QCOMPARE(editor.customName(), "Mine");
        QCOMPARE(editor.baseURL(), stored.baseURL);
        QCOMPARE(editor.format(), APIRequestFormat::googleGemini);
        QCOMPARE(editor.modelIDsText(), "m-1\nm-2");
        // The stored key is never put into the field; the placeholder checked below tells the user
        // what a blank field means.
        QVERIFY(editor.apiKey().isEmpty());
        QCOMPARE(editor.fetchStatus(), Status::Idle);
        // A blank key blocks saving for a new connection but not here, because the connection
        // already has one.
        QVERIFY(editor.canSave());
        QCOMPARE(editor.title(), "Edit Custom Provider");
        QCOMPARE(editor.keyPlaceholder(), "Leave blank to keep current key");
        // A brand outside the fixed fourteen is offered too, sorted in by its name.
        const QStringList brands = editor.sortedBrands();
        QCOMPARE(brands.size(), 15);
        // By name "meta" falls between "groq" and "mistral", so it is sorted in rather than put at
        // the end of the list.
        QCOMPARE(brands.indexOf("meta"), brands.indexOf("groq") + 1);
        QVERIFY(!editor.hasKnownBaseURL());

        editor.setModelIDsText("m-1\nm-3");
        QVERIFY(editor.save());
        // Saving updates the same entry: the model list changes, while the creation time and the
        // stored key stay as they were. A save that built a fresh config would lose createdAt, and
        // one that wrote the blank field would wipe the key.
        QCOMPARE(f.providers->configs().first().modelIDs, QStringList({"m-1", "m-3"}));
        QCOMPARE(f.providers->configs().first().createdAt, stored.createdAt);
        QCOMPARE(f.keys.read(customProviderKeyAccount(stored.id)), QString("sk-stored"));
    }

    void modelTextParsesAtCommasAndLineFeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        // The text splits into "gpt-4o", " ", "gpt-4o" and " mini ". The blank piece is dropped,
        // the others are trimmed, and the repeated id stays: parsing keeps both order and
        // duplicates.
        QTest::newRow("commas and spaces") << "gpt-4o, ,gpt-4o\n mini " << QStringList{"gpt-4o", "gpt-4o", "mini"};
        QTest::newRow("only separators") << ",, \n\t,\r\n" << QStringList{};
        // The split is at the line feed, which leaves "a\r" and "b\r"; trimming then takes the
        // carriage return away. The empty piece after the last line end is dropped.
        QTest::newRow("windows line ends") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("tabs and no-break spaces") << "\ta\u00A0,b" << QStringList{"a", "b"};
    }

    void modelTextParsesAtCommasAndLineFeeds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QCOMPARE(CustomProviderEditorModel::parsedModelIDs(text), ids);
    }

    void aBrandChangeReplacesOnlyAKnownAddressAndAlwaysTheFormat_data()
    {
        QTest::addColumn<QString>("startAddress");
        QTest::addColumn<ProviderBrand>("brand");
        QTest::addColumn<QString>("address");
        QTest::addColumn<APIRequestFormat>("format");
        // This is the address a new editor starts with, and being a known default it may be
        // replaced. The last row starts from an address that belongs to no known brand and so must
        // survive the change.
        const QString openAI = *KnownProviderDefaults::baseURL(ProviderBrand::openAI);
        QTest::newRow("to Groq") << openAI << ProviderBrand::groq << *KnownProviderDefaults::baseURL(ProviderBrand::groq)
                                 << APIRequestFormat::openAICompatible;
        QTest::newRow("to Anthropic") << openAI << ProviderBrand::anthropic
                                      << *KnownProviderDefaults::baseURL(ProviderBrand::anthropic)
                                      << APIRequestFormat::anthropicMessages;
        // Two spaces count as an empty address, so the brand's own address is filled in just as it
        // would be for "".
        QTest::newRow("empty address") << "  " << ProviderBrand::google
                                       << *KnownProviderDefaults::baseURL(ProviderBrand::google)
                                       << APIRequestFormat::googleGemini;
        QTest::newRow("own address kept") << "https://my.host/v1" << ProviderBrand::anthropic << "https://my.host/v1"
                                          << APIRequestFormat::anthropicMessages;
    }

    void aBrandChangeReplacesOnlyAKnownAddressAndAlwaysTheFormat()
    {
        QFETCH(QString, startAddress);
        QFETCH(ProviderBrand, brand);
        QFETCH(QString, address);
        QFETCH(APIRequestFormat, format);
        ProviderSettingsFixture f;
        CustomProviderEditorModel editor(f.services());
        editor.setBaseURL(startAddress);
        // Set away from a new editor's OpenAI format, so that the Groq row can tell a format that
        // was really reset from one that was merely left alone.
        editor.setFormat(APIRequestFormat::googleGemini);
        editor.setModelIDsText("kept");
        editor.chooseBrand(brand);
        QCOMPARE(editor.baseURL(), address);
        QCOMPARE(editor.format(), format);
        QCOMPARE(editor.modelIDsText(), "kept");
    }

    void typingFetchesOnce07SecondsAfterTheLastKeystroke()
    {
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        // The ids are scripted out of order, and two differ just in case, to show below that the
        // list is sorted and that "A" and "a" stay two models.
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, modelListBody({"b", "A", "a"}))});
        CustomProviderEditorModel editor(f.services());
        editor.setBaseURL(server.url("/v1").toString());

        // Six keystrokes 600 ms apart take 3.6 s in all, far more than the delay, yet each one
        // starts the 700 ms wait again. On return 600 ms of the last wait are over, so 99 ms more
        // makes 699 and the next one reaches 700.
        typeKey(editor, f.clock, "sk-abc", std::chrono::milliseconds(600));
        QCOMPARE(editor.fetchStatus(), Status::Idle); // 600 ms after the last keystroke
        f.clock.advance(std::chrono::milliseconds(99));
        QCOMPARE(editor.fetchStatus(), Status::Idle);
        f.clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(editor.fetchStatus(), Status::Fetching);
        // From here on the answer travels over a real local connection, so the test has to wait in
        // the event loop instead of moving the clock.
        QTRY_COMPARE(editor.fetchStatus(), Status::Succeeded);

        // One request carrying the whole key shows that none of the shorter prefixes was sent
        // while typing.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().headers.value("authorization"), QByteArray("Bearer sk-abc"));
        QCOMPARE(editor.modelIDsText(), "A\na\nb");
        QCOMPARE(editor.fetchedCount(), 3);
        QCOMPARE(editor.statusText(), "Auto-filled 3 models from OpenAI.");
    }

    void clearingTheKeyGoesIdleAndDropsThePendingFetch()
    {
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, modelListBody({"m"}))});
        CustomProviderEditorModel editor(f.services());
        editor.setBaseURL(server.url("/v1").toString());
        editor.setApiKey("sk-1");
        // This is 300 ms into the 700 ms wait, so a fetch is still pending when the key is cleared
        // on the next line.
        f.clock.advance(std::chrono::milliseconds(300));
        // Spaces alone count as no key, so this clears it as an empty text would.
        editor.setApiKey("   ");
        QCOMPARE(editor.fetchStatus(), Status::Idle);
        QVERIFY(!editor.canFetch());
        // Far beyond the delay: had the pending fetch survived the clearing, it would have started
        // by now and the status would have left Idle.
        f.clock.advance(std::chrono::seconds(5));
        QCOMPARE(editor.fetchStatus(), Status::Idle);

        // Neither changing the format nor the address outside the main field schedules a fetch.
        editor.setApiKey("sk-2");
        f.clock.advance(std::chrono::seconds(1));
        QTRY_COMPARE(editor.fetchStatus(), Status::Succeeded);
        editor.setFormat(APIRequestFormat::anthropicMessages);
        editor.setBaseURL(server.url("/v2").toString());
        f.clock.advance(std::chrono::seconds(1));
        QCOMPARE(editor.fetchStatus(), Status::Succeeded);
        // The single request is the one for "sk-2". The count therefore covers both halves of the
        // test: the cleared key sent nothing, and neither did the format or the address change.
        QCOMPARE(server.requests().size(), 1);
    }

    void fetchDuringTheWaitSendsOneRequestAtOnce()
    {
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, modelListBody({"m"}))});
        CustomProviderEditorModel editor(f.services());
        editor.editMainBaseURL(server.url("/v1").toString());
        editor.setApiKey("sk-1");
        // The clock hasn't moved since the key was set, so the automatic fetch is still waiting
        // when the manual one starts.
        editor.fetchNow();
        // Compared without waiting: the status changes inside fetchNow itself, and canFetch goes
        // off with it, which keeps a second press from starting another request.
        QCOMPARE(editor.fetchStatus(), Status::Fetching);
        QVERIFY(!editor.canFetch());
        QTRY_COMPARE(editor.fetchStatus(), Status::Succeeded);
        // Two seconds take the clock past the delay of the automatic fetch. If fetchNow had left
        // it scheduled, a second request would show up here.
        f.clock.advance(std::chrono::seconds(2));
        QCOMPARE(server.requests().size(), 1);

        // With a key and no address, Fetch does nothing visible.
        editor.setBaseURL("");
        editor.fetchNow();
        // The status still shows the success of the earlier fetch; a missing address is neither
        // reported as a failure nor does it reset the status to Idle.
        QCOMPARE(editor.fetchStatus(), Status::Succeeded);
        QCOMPARE(server.requests().size(), 1);
    }

    // A manual fetch is answered slowly; an automatic one started after it is answered first. Only the
    // newer answer is applied, also once the older one arrives.
    void aSlowOlderFetchNeverOverwritesANewerOne()
    {
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        ScriptedResponse slow = ScriptedResponse::json(200, {});
        // Joined, the two pieces read {"data":[{"id":"old-model"}]}, a valid model list. It is
        // complete only with the second piece, so the older fetch can't finish before the pause is
        // over.
        slow.pieces = {R"({"data":[{"id":"old-model"})", "]}"};
        slow.pause = std::chrono::milliseconds(800);
        // Both fetches ask for the same path, and the scripted answers are handed out in order:
        // the slow one to the first request, "new-model" to the second.
        server.script("GET", "/v1/models", {slow, ScriptedResponse::json(200, modelListBody({"new-model"}))});
        server.script("GET", "/v2/models", {ScriptedResponse::json(200, modelListBody({"newest"}))});
        CustomProviderEditorModel editor(f.services());
        editor.setBaseURL(server.url("/v1").toString());
        editor.setApiKey("sk-1");
        editor.fetchNow(); // cancels the automatic one that the key scheduled
        // The first request must have reached the server before the second is started; otherwise
        // the two could arrive in the other order and swap their answers.
        QTRY_COMPARE(server.requests().size(), 1);

        editor.setApiKey("sk-2");
        // The delay passes on the manual clock and takes no real time, so the newer fetch
        // overtakes the slow answer while that one is still paused.
        f.clock.advance(CustomProviderEditorModel::fetchDelay);
        QTRY_COMPARE(editor.fetchStatus(), Status::Succeeded);
        QCOMPARE(editor.modelIDsText(), "new-model");
        QTRY_COMPARE(server.openConnections(), 0); // the slow answer has been read
        // Gives the editor a turn to handle whatever the closed connection left in the queue.
        // Without it the check below could pass just because the old answer hadn't been looked at
        // yet.
        QCoreApplication::processEvents();
        QCOMPARE(editor.modelIDsText(), "new-model");

        // Fetch takes the address as it is now, also one changed outside the main field.
        editor.setBaseURL(server.url("/v2").toString());
        editor.fetchNow();
        QTRY_COMPARE(editor.modelIDsText(), "newest");
        // The three are the slow fetch, the automatic one for "sk-2" and the one to the second
        // address.
        QCOMPARE(server.requests().size(), 3);
    }

    void failuresKeepTheModelText_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("message");
        // A well-formed answer without any models counts as a failure too, with a message of its
        // own that sends the user to manual entry.
        QTest::newRow("empty list") << "/v1" << ScriptedResponse::json(200, modelListBody({}))
                                    << "No models were returned — add them manually below.";
        QTest::newRow("refused key") << "/v1"
                                     << ScriptedResponse::json(401, R"({"error":{"message":"Incorrect API key"}})")
                                     << "Couldn't fetch models automatically — API error (401): Incorrect API key";
        // The message quotes the address as typed. The answer in this row just fills the column,
        // since the address doesn't lead to the server.
        QTest::newRow("not an address") << "not a url" << ScriptedResponse::json(200, {})
                                        << "Couldn't fetch models automatically — \"not a url\" isn't a valid base URL.";
    }

    void failuresKeepTheModelText()
    {
        QFETCH(QString, address);
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, message);
        ProviderSettingsFixture f;
        ScriptedHttpServer server;
        server.script("GET", "/v1/models", {answer});
        CustomProviderEditorModel editor(f.services());
        // Typed before the fetch, so that a failure which cleared or replaced the text would show.
        editor.setModelIDsText("typed-by-hand");
        // A row that begins with a slash is a path on this test's server, whose address is known
        // only now; other text goes into the field unchanged.
        editor.editMainBaseURL(address.startsWith('/') ? server.url(address).toString() : address);
        editor.setApiKey("sk-1");
        f.clock.advance(CustomProviderEditorModel::fetchDelay);
        QTRY_COMPARE(editor.fetchStatus(), Status::Failed);
        QCOMPARE(editor.statusText(), message);
        QCOMPARE(editor.modelIDsText(), "typed-by-hand");
    }

    void savingStoresTheKeyInTheKeyringAndNeverInTheSettings()
    {
        // This test works on a real Secret Service keyring instead of the fixture's own key store,
        // so the check for a private one comes before any of it is touched.
        REQUIRE_PRIVATE_KEYRING();
        // Declared before the fixture and therefore destroyed after it, so the fixture never
        // outlives the keyring it is given.
        SecretServiceCredentialStore keyring;
        ProviderSettingsFixture f;
        f.useKeyring(keyring);
        CustomProviderEditorModel editor(f.services());
        // A random key can't be found in the files by chance, nor be mistaken for one left by an
        // earlier run.
        const QString key = "sk-" + QUuid::createUuid().toString(QUuid::Id128);
        editor.chooseBrand(ProviderBrand::mistral);
        // A name of spaces is stored as no name at all, checked below as nullopt and not as an
        // empty text.
        editor.setCustomName("  ");
        editor.setModelIDsText("mistral-large, mistral-small");
        // The space and the line feed stand for a carelessly pasted key. The keyring must hold it
        // without them, as the lookup below compares the bare key.
        editor.setApiKey(" " + key + "\n");
        QVERIFY(editor.save());

        QCOMPARE(f.providers->configs().size(), 1);
        const CustomProviderConfig saved = f.providers->configs().first();
        QCOMPARE(saved.brand, ProviderBrand::mistral);
        QCOMPARE(saved.customName, std::nullopt);
        QCOMPARE(saved.modelIDs, QStringList({"mistral-large", "mistral-small"}));
        QCOMPARE(secretToolLookup(customProviderKeyAccount(saved.id)), key);
        // Both stores have to be on disk before the search. Otherwise the key could be missing
        // from the files just because nothing had been written yet.
        f.providers->waitForWrites();
        f.defaults->flush();
        // Searches each file below the test's root directory, hidden ones and subdirectories
        // included, so a key written to an unexpected place is found too. A hit names the file in
        // the failure message.
        for (QDirIterator it(f.env.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(key.toUtf8()), qPrintable(file.fileName()));
        }

        // Editing with the key left blank keeps the stored key.
        CustomProviderEditorModel edit(f.services());
        edit.setExistingId(saved.id.toString());
        edit.setCustomName("Work");
        QVERIFY(edit.save());
        QCOMPARE(f.providers->configs().first().customName, QString("Work"));
        QCOMPARE(secretToolLookup(customProviderKeyAccount(saved.id)), key);
        f.providers->remove(saved.id);
        // Removing the connection takes its key out of the keyring as well, so no orphaned secret
        // stays behind.
        QCOMPARE(secretToolLookup(customProviderKeyAccount(saved.id)), QString());
    }

    void aFailedSaveShowsWhyAndKeepsTheInput()
    {
        ProviderSettingsFixture f;
        f.keys.setRefusesChanges(true);
        CustomProviderEditorModel editor(f.services());
        editor.setModelIDsText("m");
        editor.setApiKey("sk-1");
        QVERIFY(!editor.save());
        // The message is optional; value_or turns a missing one into an empty text, so one check
        // covers both a missing and an empty message.
        QVERIFY(!editor.errorMessage().value_or(QString()).isEmpty());
        // Key and models stay in the fields, so the user can press Save again without typing them
        // a second time.
        QCOMPARE(editor.apiKey(), "sk-1");
        QCOMPARE(editor.modelIDsText(), "m");
        QVERIFY(f.keys.items().isEmpty());
    }

    // Presses of Save while the keyring refuses add nothing; however often it is pressed, one sheet makes one
    // connection with one key, and a restart finds just that one.
    void oneSheetAddsAtMostOneConnection()
    {
        ProviderSettingsFixture f;
        CustomProviderEditorModel editor(f.services());
        editor.setModelIDsText("gpt-4o");
        editor.setApiKey("sk-new");
        f.keys.setRefusesChanges(true);
        for (int press = 0; press < 2; ++press) {
            QVERIFY(!editor.save());
            QVERIFY(editor.errorMessage().has_value());
            QVERIFY(f.providers->configs().isEmpty());
        }
        f.keys.setRefusesChanges(false);
        QVERIFY(editor.save());
        // The second press succeeds as well, but it saves the connection that the first one made:
        // the count below stays at one.
        QVERIFY(editor.save());
        QCOMPARE(f.providers->configs().size(), 1);
        const CustomProviderConfig added = f.providers->configs().first();
        // Compares the whole list of accounts, so a key left over from one of the refused presses
        // under another id would fail here.
        QCOMPARE(f.keys.items().keys(), QStringList{customProviderKeyAccount(added.id)});

        // The writes must be finished before the fixture starts again, since the restarted store
        // can find only what has reached the disk.
        f.providers->waitForWrites();
        f.start();
        QCOMPARE(f.providers->configs(), QList<CustomProviderConfig>{added});
    }

    void textsFollowTheBrandAndStatus()
    {
        ProviderSettingsFixture f;
        CustomProviderEditorModel editor(f.services());
        editor.chooseBrand(ProviderBrand::anthropic);
        const QVariantList rows = editor.formatRows();
        QCOMPARE(rows.at(1).toMap().value("text").toString(), "Anthropic (Claude) — recommended");
        QCOMPARE(rows.at(0).toMap().value("text").toString(), "Standard (OpenAI-style)");
        QCOMPARE(editor.formatDescription(), "Only for connecting straight to Anthropic with an Anthropic API key.");
        editor.setFormat(APIRequestFormat::openAICompatible);
        // The recommendation follows the brand and not the chosen format: it stays on the
        // Anthropic row after the OpenAI-style format is picked, while the description changes
        // with the format.
        QCOMPARE(editor.formatRows().at(1).toMap().value("text").toString(), "Anthropic (Claude) — recommended");
        QVERIFY(editor.formatDescription().startsWith("The format almost every provider speaks"));

        CustomProviderConfig reka = customProviderConnection(ProviderBrand::reka, APIRequestFormat::openAICompatible, {"r"});
        // Reka stands for a brand without an example model: the placeholder stays empty and the
        // caption ends without the "for example" part.
        f.providers->save(reka, "k");
        CustomProviderEditorModel edit(f.services());
        edit.setExistingId(reka.id.toString());
        QVERIFY(edit.modelPlaceholder().isEmpty());
        QVERIFY(edit.modelsCaption().endsWith(" names it in their documentation."));
        // The first editor still speaks of Anthropic although a second one has been opened for
        // another brand, so the texts belong to each editor.
        QCOMPARE(editor.modelsCaption(), "Fetched automatically once your key is in — or type each model on its own line "
                                         "yourself, exactly as Anthropic names it (for example \""
                                             + *KnownProviderDefaults::exampleModelID(ProviderBrand::anthropic) + "\").");
    }
};
// The class has Q_OBJECT and is declared in a .cpp file, so the moc output must be included below
// it for its slots to be found and run.
OVRI_TEST(CustomProviderEditorTest);

#include "tst_customprovidereditor.moc"
