/*
 * Drives learning end to end against a scripted HTTP server on loopback: messages or whole chats
 * go in, an extraction request goes out, and the parsed facts land in a store. A typical test
 * queues its replies first, runs the work to completion, then checks both the requests recorded
 * and the facts stored. Server, environment and store are rebuilt for each test, while the
 * process-wide stores are shared by all of them, so what a test saves there has to be removed
 * again. A few tests check only a custom provider's request, the choice of route or the summary
 * text.
 */
#include "MemoryFixture.h"
#include "chat/MemoryBackfill.h"
#include "chat/MemoryLearning.h"
#include "chat/MemoryStore.h"
#include "providers/CustomProviderStore.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QTest>

using namespace std::chrono_literals;

using namespace MemoryFixture;

namespace {
// JSON written with single quotes, so the bodies read without escapes.
QByteArray quoted(const char *text)
{
    // A backslash before a single quote survives the swap and becomes an escaped JSON quote, so
    // '[\'Has a dog\']' turns into "[\"Has a dog\"]". The text itself therefore can't hold an
    // apostrophe.
    return QByteArray(text).replace('\'', '"');
}
} // namespace

class MemoryLearningTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TavoOnLoopback> m_tavo;
    std::unique_ptr<MemoryStore> m_store;
    const MemoryExtractor::ExtractionRoute m_tavoRoute =
        MemoryExtractor::ExtractionRoute::ofSend(std::nullopt, std::nullopt, TavoOnLoopback::apiKey, "tavo-model");

    QList<RecordedRequest> extractionRequests() const { return m_tavo->extractionRequests(); }

    // Learns from `messages` and waits until whatever it asked has been typed out and stored.
    void learnFrom(const QList<ChatMessage> &messages, const MemoryExtractor::ExtractionRoute &route)
    {
        TaskRunner::run(MemoryLearning::learnFromLastExchange(messages, route, *m_store));
    }

    // What one run leaves to check: its result, the progress texts in the order they were
    // reported, and the closing text made from the result.
    struct BackfillOutcome {
        MemoryExtractor::BackfillResult result;
        QStringList progress;
        QString summary;
    };

    // Runs a backfill with the Tavo model over `chats`; `stopRequested` is asked before each chat.
    BackfillOutcome backfill(const QList<Conversation> &chats, std::function<bool()> stopRequested = [] { return false; })
    {
        const auto route = MemoryBackfill::routeFor("tavo-model");
        // routeFor() gives either a route or a text for the user. QVERIFY can't be used at this
        // point, since it returns without a value and this function has to return one.
        if (!std::holds_alternative<MemoryExtractor::ExtractionRoute>(route))
            qFatal("the Tavo route needs its key");
        BackfillOutcome outcome;
        // The progress callback holds a reference to the local outcome, which stays valid because
        // run() returns only when the backfill is over.
        outcome.result = TaskRunner::run(MemoryBackfill::run(chats, std::get<MemoryExtractor::ExtractionRoute>(route),
                                                             *m_store, stopRequested,
                                                             [&outcome](const QString &text) { outcome.progress << text; }));
        outcome.summary = MemoryBackfill::backfillSummary(outcome.result);
        return outcome;
    }

private slots:
    // Qt Test calls this once, before the first init(), so the shared stores are first used before
    // any TavoOnLoopback has been built.
    void initTestCase()
    {
        // The shared stores settle in the process's scratch folder, which outlives every test's environment.
        UserDefaults::shared();
        CustomProviderStore::shared();
    }

    void init()
    {
        m_tavo = std::make_unique<TavoOnLoopback>();
        m_store = std::make_unique<MemoryStore>(*m_tavo->defaults, m_tavo->environment.dataHome());
        // Auto-learning isn't set, so the tests that learn rely on it being on by default.
        m_store->setEnabled(true);
    }

    void cleanup()
    {
        // Reverse of init(): the store goes while the defaults and the data folder it was given
        // still exist.
        m_store.reset();
        m_tavo.reset();
    }

    void exchangeRequestCarriesThePromptAndStoresNewFacts()
    {
        m_store->addExtracted({"Lives in Porto"});
        // Only one of the three facts is new: "lives in porto" matches the stored one apart from
        // case, and the last repeats the first.
        m_tavo->server.script("POST", extractionPath, {factsReply({"Is called Ana", "lives in porto", "Is called Ana"})});
        // The earlier question and answer must not show up in the request; only the last pair is
        // the exchange.
        learnFrom({message("Earlier question", true), message("Earlier answer", false),
                   message("I'm Ana, by the way.", true), message("Nice to meet you, Ana!", false)},
                  m_tavoRoute);

        QCOMPARE(extractionRequests().size(), 1);
        const RecordedRequest request = extractionRequests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer tavo-test-key"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        const QJsonObject body = request.json();
        // QJsonObject lists its keys sorted, so this shows that exactly these three are sent,
        // whatever order they were set in.
        QCOMPARE(body.keys(), (QStringList{"messages", "model", "stream"}));
        QCOMPARE(body["model"].toString(), QStringLiteral("tavo-model"));
        QCOMPARE(body["stream"], QJsonValue(true));
        QCOMPARE(body["messages"].toArray(),
                 (QJsonArray{QJsonObject{{"role", "system"}, {"content", MemoryExtractor::exchangeSystemPrompt}},
                             QJsonObject{{"role", "user"},
                                         {"content", "Already known about the user:\n- Lives in Porto\n\n"
                                                     "Latest exchange:\n<user_message>\nI'm Ana, by the way.\n"
                                                     "</user_message>\n<assistant_reply>\nNice to meet you, Ana!\n"
                                                     "</assistant_reply>\n\n"
                                                     "JSON array of NEW durable facts, or []:"}}}));
        // The newest fact comes first, and the stored "Lives in Porto" keeps its own spelling.
        QCOMPARE(m_store->factTexts(), (QStringList{"Is called Ana", "Lives in Porto"}));
    }

    void factsAreFoundAmidProseAndNoneStoreNothing()
    {
        m_tavo->server.script("POST", extractionPath,
                         {streamedReply("Sure! Here they are:\n[\"Works as a nurse\"]\nLet me know."),
                          streamedReply("Nothing new this time."), streamedReply("[]")});
        const QList<ChatMessage> exchange{message("I work night shifts at the hospital.", true), message("Tough!", false)};
        learnFrom(exchange, m_tavoRoute);
        QCOMPARE(m_store->factTexts(), QStringList{"Works as a nurse"});
        // The same exchange may be asked about again: each call sends a request, and a reply
        // without an array or with an empty one leaves the store as it was.
        learnFrom(exchange, m_tavoRoute);
        learnFrom(exchange, m_tavoRoute);
        QCOMPARE(m_store->factTexts(), QStringList{"Works as a nurse"});
        QCOMPARE(extractionRequests().size(), 3);
    }

    // Each case must be turned down before a request goes out, so the recorded requests are what
    // is checked, not just the stored facts.
    void exchangesWithoutTextOrWithLearningOffSendNothing()
    {
        m_tavo->server.script("POST", extractionPath, {factsReply({"Anything"})});
        const QList<ChatMessage> normal{message("I'm Ana.", true), message("Hi Ana!", false)};

        // The two switches are turned off one at a time, with the other on, to show that either is
        // enough to stop learning.
        m_store->setAutoLearnEnabled(false);
        learnFrom(normal, m_tavoRoute);
        m_store->setAutoLearnEnabled(true);
        m_store->setEnabled(false);
        learnFrom(normal, m_tavoRoute);
        m_store->setEnabled(true);
        learnFrom({message("   \n", true), message("Hi!", false)}, m_tavoRoute);            // attachment only
        learnFrom({message("I'm Ana.", true), message("", false)}, m_tavoRoute);              // stopped before text
        learnFrom({message("I'm Ana.", true)}, m_tavoRoute);                                  // no reply at all
        learnFrom(normal, MemoryExtractor::ExtractionRoute::ofSend(CustomProviderConfig{}, std::nullopt, "k", "m")); // no key stored
        QVERIFY(extractionRequests().isEmpty());

        // A hundred facts fill the store, so nothing learned could be kept and the request is
        // spared.
        m_store->addExtracted(numberedFacts(100));
        learnFrom(normal, m_tavoRoute);
        QVERIFY(extractionRequests().isEmpty());
    }

    // An error shown in place of a reply counts as the reply here, unlike in a backfill
    // transcript, where errors are left out. Tool results don't count, so the second call sends
    // nothing and the number of requests stays at 1.
    void errorLineIsTheReplyOfTheExchange()
    {
        m_tavo->server.script("POST", extractionPath, {factsReply({})});
        ChatMessage error = message("API error (500): upstream failed", false);
        error.isError = true;
        ChatMessage toolResults = message("[Tool results — automated, not written by the user]", false);
        toolResults.isToolResult = true;
        learnFrom({message("Check my site", true), error}, m_tavoRoute);
        QVERIFY(extractionRequests().last().json()["messages"].toArray()[1].toObject()["content"].toString().contains(
            "<assistant_reply>\nAPI error (500): upstream failed\n</assistant_reply>"));
        learnFrom({message("Check my site", true), toolResults}, m_tavoRoute); // the walk stops at the tool results
        QCOMPARE(extractionRequests().size(), 1);
    }

    void failedRequestsLearnNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Even a 2xx status with a fact in its body is expected to store nothing.
        QTest::newRow("created") << 201 << QByteArray("data: {\"choices\":[{\"delta\":{\"content\":\"[\\\"x\\\"]\"}}]}\n");
        QTest::newRow("server error") << 500 << QByteArray("{\"detail\":\"boom\"}");
        QTest::newRow("events without content")
            << 200 << QByteArray("data: {\"choices\":[]}\n\ndata: {\"choices\":[{\"delta\":{}}]}\n\ndata: oops\n\ndata: [DONE]\n\n");
        // The first choice holds a usable fact, but the number beside it spoils the whole event.
        QTest::newRow("choices not all objects")
            << 200 << QByteArray("data: {\"choices\":[{\"delta\":{\"content\":\"[\\\"x\\\"]\"}},5]}\n\ndata: [DONE]\n\n");
        // A complete, unstreamed answer: valid JSON with a fact in it, but no line starts with
        // "data:".
        QTest::newRow("no data lines") << 200 << QByteArray("{\"choices\":[{\"message\":{\"content\":\"[\\\"x\\\"]\"}}]}");
    }

    void failedRequestsLearnNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_tavo->server.script("POST", extractionPath, {ScriptedResponse::text(status, body)});
        learnFrom({message("I'm Ana.", true), message("Hi Ana!", false)}, m_tavoRoute);
        // Exactly one request: a failure isn't retried, and the task still finishes.
        QCOMPARE(extractionRequests().size(), 1);
        QVERIFY(m_store->memories().isEmpty());
    }

    void factsArrivingAfterMemoryWasTurnedOffAreDropped()
    {
        m_tavo->server.script("POST", extractionPath, {factsReply({"Is called Ana"}, 300ms)});
        // Memory goes off as the request arrives, while the reply is held back for 300 ms, so the
        // facts come in after the switch. Checking the setting only before asking would store
        // them. With the store as context object, the connection ends when the store does.
        connect(&m_tavo->server, &ScriptedHttpServer::requestReceived, m_store.get(), [this] { m_store->setEnabled(false); });
        learnFrom({message("I'm Ana.", true), message("Hi Ana!", false)}, m_tavoRoute);
        QCOMPARE(extractionRequests().size(), 1);
        QVERIFY(m_store->memories().isEmpty());
    }

    // The same answer is wrapped in each format's own events; the path and the header that carries
    // the key differ as well.
    void customProvidersAreAskedInTheirOwnFormat_data()
    {
        QTest::addColumn<APIRequestFormat>("format");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("keyHeader");
        QTest::addColumn<QByteArray>("stream");
        QTest::newRow("openai") << APIRequestFormat::openAICompatible << "/p/v1/chat/completions"
                                << QByteArray("authorization")
                                << quoted("data: {'choices':[{'delta':{'content':'[\\'Has a dog\\']'}}]}\n\ndata: [DONE]\n\n");
        QTest::newRow("anthropic") << APIRequestFormat::anthropicMessages << "/p/v1/messages" << QByteArray("x-api-key")
                                   << quoted("event: content_block_delta\ndata: {'type':'content_block_delta','index':0,"
                                             "'delta':{'type':'text_delta','text':'[\\'Has a dog\\']'}}\n\n"
                                             "event: message_stop\ndata: {'type':'message_stop'}\n\n");
        // This format names the model in the path, so "m-1" has to match the id given to ofSend().
        // Its stream has no closing event; the reply ends with the response.
        QTest::newRow("gemini") << APIRequestFormat::googleGemini << "/p/v1/models/m-1:streamGenerateContent"
                                << QByteArray("x-goog-api-key")
                                << quoted("data: {'candidates':[{'content':{'parts':[{'text':'[\\'Has a dog\\']'}]}}]}\n\n");
    }

    void customProvidersAreAskedInTheirOwnFormat()
    {
        QFETCH(APIRequestFormat, format);
        QFETCH(QString, path);
        QFETCH(QByteArray, keyHeader);
        QFETCH(QByteArray, stream);
        CustomProviderConfig config;
        config.id = QUuid::createUuid();
        config.format = format;
        // Each format adds its own ending to the base path: "/p/v1" becomes "/p/v1/messages" in
        // the Anthropic row.
        config.baseURL = m_tavo->server.url("/p/v1").toString();
        m_tavo->environment.credentials().write(customProviderKeyAccount(config.id), "provider-key");
        m_tavo->server.script("POST", path, {ScriptedResponse::eventStream(stream)});

        const auto route = MemoryExtractor::ExtractionRoute::ofSend(config, std::nullopt, "provider-key", "m-1");
        // The route holds no Tavo key, so that key can't be sent to another provider's server.
        QCOMPARE(route.tavoApiKey, std::nullopt);
        // requestRaw() hands back the model's text unparsed, which is why the array is still in
        // its JSON form.
        const std::optional<QString> reply = TaskRunner::run(MemoryExtractor::requestRaw(
            {{"system", MemoryExtractor::exchangeSystemPrompt, {}}, {"user", "prompt", {}}}, route));
        QCOMPARE(reply, QStringLiteral("[\"Has a dog\"]"));
        const QList<RecordedRequest> requests = m_tavo->server.requests();
        QCOMPARE(requests.size(), 1);
        // The key is searched for rather than compared, since an authorization header puts a
        // scheme in front of it. It must stay out of the target, because URLs tend to end up in
        // logs.
        QVERIFY(requests[0].headers.value(keyHeader).contains("provider-key"));
        QVERIFY(!requests[0].target.contains("provider-key"));
    }

    void customProviderWithoutUsableAddressIsNotAsked()
    {
        CustomProviderConfig config;
        config.id = QUuid::createUuid();
        // The key is stored so that a missing one can't be the reason why nothing is sent.
        m_tavo->environment.credentials().write(customProviderKeyAccount(config.id), "provider-key");
        for (const QString &address : {QStringLiteral("not a url at all"), QString()}) {
            config.baseURL = address;
            const auto route = MemoryExtractor::ExtractionRoute::ofSend(config, std::nullopt, "provider-key", "m-1");
            QCOMPARE(TaskRunner::run(MemoryExtractor::requestRaw({{"user", "prompt", {}}}, route)), std::nullopt);
        }
        QVERIFY(m_tavo->server.requests().isEmpty());
    }

    void backfillReportsProgressAndTheClosingText()
    {
        // Three replies serve four chats: the chat without messages is skipped without a request
        // and isn't counted in the total.
        m_tavo->server.script("POST", extractionPath,
                         {factsReply({}), factsReply({"Has two cats", "Plays the cello"}), factsReply({"has two cats"})});
        const BackfillOutcome outcome = backfill({chatOf({message("Hello", true), message("Hi!", false)}),
                                                  chatOf({}),
                                                  chatOf({message("My cats are hungry", true)}),
                                                  chatOf({message("Cello practice again", true)})});
        // Each text comes after its chat is done and carries the running total: 0, then 2, then
        // still 2, because "has two cats" is already known apart from its case.
        QCOMPARE(outcome.progress, (QStringList{QStringLiteral("Reviewed 1 of 3 chats \u2014 0 new facts so far\u2026"),
                                                QStringLiteral("Reviewed 2 of 3 chats \u2014 2 new facts so far\u2026"),
                                                QStringLiteral("Reviewed 3 of 3 chats \u2014 2 new facts so far\u2026")}));
        // In order: chats reviewed, chats in total, facts learned, and the stop flag.
        QCOMPARE(outcome.result, (MemoryExtractor::BackfillResult{3, 3, 2, false}));
        QCOMPARE(outcome.summary, QStringLiteral("Done \u2014 reviewed 3 chats, learned 2 new facts."));
        // Facts are put on top one after another, so the later one of a reply ends up first.
        QCOMPARE(m_store->factTexts(), (QStringList{"Plays the cello", "Has two cats"}));

        const QJsonArray second = extractionRequests()[1].json()["messages"].toArray();
        QCOMPARE(second[0].toObject()["content"].toString(), MemoryExtractor::backfillSystemPrompt);
        QCOMPARE(second[1].toObject()["content"].toString(),
                 QStringLiteral("Already known about the user:\n(nothing yet)\n\nChat transcript:\n<user_message>\nMy cats "
                                "are hungry\n</user_message>\n\nJSON array of NEW durable facts, or []:"));
        // Facts learned from an earlier chat of the same run are already listed as known, so the
        // list has to be read anew for each chat.
        QVERIFY(extractionRequests()[2].json()["messages"].toArray()[1].toObject()["content"].toString().startsWith(
            "Already known about the user:\n- Plays the cello\n- Has two cats\n\n"));
    }

    void backfillStopsBeforeTheNextChatWhenAsked()
    {
        m_tavo->server.script("POST", extractionPath, {factsReply({"Has two cats"}), factsReply({"Plays the cello"}), factsReply({"x"})});
        bool stop = false;
        // The flag goes up while the second chat is still waiting for its reply. That chat is
        // finished and its fact kept; the stop takes effect when it is asked for before the third.
        connect(&m_tavo->server, &ScriptedHttpServer::requestReceived, this,
                [this, &stop] { stop = m_tavo->server.requests().size() == 2; });
        QList<Conversation> chats;
        for (int i = 0; i < 5; ++i)
            chats << chatOf({message(QStringLiteral("chat %1").arg(i), true)});
        const BackfillOutcome outcome = backfill(chats, [&stop] { return stop; });
        QCOMPARE(extractionRequests().size(), 2);
        QCOMPARE(outcome.summary, QStringLiteral("Stopped after 2 of 5 chats \u2014 learned 2 new facts."));
    }

    void backfillStopsAtTheCap()
    {
        // 98 stored facts leave room for two under the cap of 100, so the third one offered is
        // dropped and the second chat isn't asked about.
        m_store->addExtracted(numberedFacts(98));
        m_tavo->server.script("POST", extractionPath, {factsReply({"Has two cats", "Plays the cello", "Owns a boat"})});
        const QList<Conversation> chats{chatOf({message("one", true)}), chatOf({message("two", true)})};
        QCOMPARE(backfill(chats).summary, QStringLiteral("Stopped after 1 of 2 chats \u2014 learned 2 new facts."));
        // The store is now full before the first chat, so this run reviews none and sends nothing.
        QCOMPARE(backfill(chats).summary, QStringLiteral("Stopped after 0 of 2 chats \u2014 learned 0 new facts."));
        QCOMPARE(extractionRequests().size(), 1);
    }

    void turningMemoryOffStopsTheBackfillAndDropsItsFacts()
    {
        m_tavo->server.script("POST", extractionPath, {factsReply({"Has two cats"}), factsReply({"Plays the cello"})});
        // Memory goes off while the second chat waits for its reply. That chat still counts as
        // reviewed, but its fact is neither stored nor counted, and the third chat isn't sent.
        connect(&m_tavo->server, &ScriptedHttpServer::requestReceived, m_store.get(), [this] {
            if (m_tavo->server.requests().size() == 2)
                m_store->setEnabled(false);
        });
        const BackfillOutcome outcome =
            backfill({chatOf({message("one", true)}), chatOf({message("two", true)}), chatOf({message("three", true)})});
        QCOMPARE(extractionRequests().size(), 2);
        QCOMPARE(m_store->factTexts(), QStringList{"Has two cats"});
        QCOMPARE(outcome.summary, QStringLiteral("Stopped after 2 of 3 chats \u2014 learned 1 new fact."));

        // With memory already off when it starts, a backfill still runs.
        m_tavo->server.script("POST", extractionPath, {factsReply({"Plays the cello"})});
        // What ends a run is memory being turned off during it, not memory being off. The handler
        // above acts only at a count of two requests, so it stays idle this time.
        QCOMPARE(backfill({chatOf({message("four", true)})}).summary,
                 QStringLiteral("Done \u2014 reviewed 1 chat, learned 1 new fact."));
    }

    void backfillWithNothingToReadIsDoneAtOnce()
    {
        ChatMessage toolResults = message("[Tool results]", false);
        toolResults.isToolResult = true;
        // A chat counts only if its transcript has text; one with nothing but tool results is as
        // empty as one without messages.
        QCOMPARE(backfill({chatOf({}), chatOf({toolResults})}).summary,
                 QStringLiteral("Done \u2014 reviewed 0 chats, learned 0 new facts."));
        QVERIFY(extractionRequests().isEmpty());
    }

    // routeFor() answers with a text to show the user when it can't give a route, so each check
    // names the alternative it expects and std::get throws on the other.
    void backfillRouteNeedsAModelAndItsKey()
    {
        QCOMPARE(std::get<QString>(MemoryBackfill::routeFor(QString())),
                 QStringLiteral("Pick a model in the chat first \u2014 backfill uses whichever one is currently selected."));
        const auto tavo = std::get<MemoryExtractor::ExtractionRoute>(MemoryBackfill::routeFor("tavo-model"));
        QCOMPARE(tavo.tavoApiKey, TavoOnLoopback::apiKey);
        QCOMPARE(tavo.modelId, QStringLiteral("tavo-model"));
        // The key is looked up at each call: the same model id gave a route a moment ago and gives
        // a text once the key is gone.
        m_tavo->environment.credentials().remove("tavodevs-api-key");
        QCOMPARE(std::get<QString>(MemoryBackfill::routeFor("tavo-model")),
                 QStringLiteral("Add your Tavo API key first, or switch to a model that already has one."));

        CustomProviderConfig config;
        config.id = QUuid::createUuid();
        config.customName = QStringLiteral("My Gateway");
        // Spaces around a configured id must not keep "custom-model" from finding this provider.
        config.modelIDs = {" custom-model "};
        CustomProviderStore::shared().save(config, QString());
        QCOMPARE(std::get<QString>(MemoryBackfill::routeFor("custom-model")),
                 QStringLiteral("No API key saved for My Gateway \u2014 add one in Settings first."));
        // Writing the key is enough to turn the same lookup from a text into a route; the provider
        // isn't saved again.
        m_tavo->environment.credentials().write(customProviderKeyAccount(config.id), "provider-key");
        const auto custom = std::get<MemoryExtractor::ExtractionRoute>(MemoryBackfill::routeFor("custom-model"));
        QCOMPARE(custom.customConfig, config);
        QCOMPARE(custom.tavoApiKey, std::nullopt);
        // The shared store outlives this test. Left in place, the provider would still answer to
        // "custom-model" in later tests.
        CustomProviderStore::shared().remove(config.id);
    }

    // The stop flag matters only while chats are left: {4, 10, 2, true} reads as stopped, {3, 3,
    // 0, true} as done. "chat" and "fact" lose their "s" at exactly 1, and 0 takes the plural. In
    // the stopped text "chats" goes with the total, as in "1 of 2 chats".
    void summaryTexts()
    {
        QCOMPARE(MemoryBackfill::backfillSummary({4, 10, 2, true}),
                 QStringLiteral("Stopped after 4 of 10 chats \u2014 learned 2 new facts."));
        QCOMPARE(MemoryBackfill::backfillSummary({1, 1, 1, false}),
                 QStringLiteral("Done \u2014 reviewed 1 chat, learned 1 new fact."));
        QCOMPARE(MemoryBackfill::backfillSummary({3, 3, 0, true}),
                 QStringLiteral("Done \u2014 reviewed 3 chats, learned 0 new facts."));
    }
};

OVRI_TEST(MemoryLearningTest);
#include "tst_memorylearning.moc"
