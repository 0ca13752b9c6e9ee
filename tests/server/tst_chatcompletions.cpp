#include "providers/StreamClientHarness.h"
#include "server/ChatCompletionRequest.h"
#include "server/ChatFixture.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>


class ChatCompletionsTest : public QObject {
    Q_OBJECT
private slots:
    void badRequests_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString a = R"(Request body must be JSON with "model" (string) and "messages" (array) fields.)";
        const QString b = R"("messages" must contain at least one message with a role and content.)";
        QTest::newRow("empty body") << QByteArray() << a;
        QTest::newRow("not JSON") << QByteArray("model=x") << a;
        QTest::newRow("array at the top") << QByteArray("[]") << a;
        QTest::newRow("string at the top") << QByteArray("\"x\"") << a;
        QTest::newRow("model a number") << QByteArray(R"({"model":5,"messages":[]})") << a;
        QTest::newRow("model empty") << QByteArray(R"({"model":"","messages":[{"role":"user","content":"x"}]})") << a;
        QTest::newRow("messages holding a string") << QByteArray(R"({"model":"m","messages":["hi"]})") << a;
        QTest::newRow("no messages") << QByteArray(R"({"model":"m","messages":[]})") << b;
        QTest::newRow("no usable message")
            << QByteArray(R"({"model":"m","messages":[{"role":1,"content":"x"},{"role":"user","content":null}]})") << b;
        QTest::newRow("custom provider without a key, streamed")
            << QByteArray(R"({"model":"keyless","messages":[{"role":"user","content":"x"}],"stream":true})")
            << "No API key saved for OpenAI — add one in Settings → Custom Providers.";
        QTest::newRow("nobody's model, no Tavo key")
            << QByteArray(R"({"model":"unknown","messages":[{"role":"user","content":"x"}]})")
            << "No Tavo API key is saved in Ovri — add one in Settings → Tavo API.";
    }
    void badRequests()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ChatFixture fixture;
        fixture.addProvider(APIRequestFormat::openAICompatible, {"keyless"}, QString());
        const RawResponse response = fixture.chat(body);
        QCOMPARE(response.status(), 400);
        QVERIFY(response.hasHeader("Content-Type: application/json"));
        QCOMPARE(response.errorMessage(), message);
        QVERIFY(fixture.upstream.requests().isEmpty());
    }

    void history()
    {
        const QJsonArray messages = QJsonDocument::fromJson(R"([
            {"role":"system","content":"Be brief."},
            {"role":"user","content":[{"type":"text","text":"one"},{"type":"image_url","image_url":{"url":"data:x"}},{"type":"text","text":"two"}]},
            {"role":"tool","content":""},
            {"role":"user","content":[{"type":"image_url"}]},
            {"role":"user","content":[{"type":"text","text":"x"},"bare"]},
            {"role":"user","content":{"text":"object"}},
            {"content":"no role"}])").array();
        QCOMPARE(ChatCompletionRequest::history(messages),
                 (QList<HistoryTurn>{{"system", "Be brief.", {}}, {"user", "one\ntwo", {}}, {"tool", "", {}}, {"user", "", {}}}));
    }

    void relaysEachFormatStreamedAndWhole_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("upstreamPath");
        QTest::newRow("OpenAI-style") << "openai-text" << int(APIRequestFormat::openAICompatible) << "/v1/chat/completions";
        QTest::newRow("OpenAI-style reasoning") << "openai-reasoning" << int(APIRequestFormat::openAICompatible)
                                                << "/v1/chat/completions";
        QTest::newRow("Anthropic") << "anthropic-text" << int(APIRequestFormat::anthropicMessages) << "/v1/messages";
        QTest::newRow("Gemini") << "gemini-text" << int(APIRequestFormat::googleGemini)
                                << "/v1/models/up-model:streamGenerateContent";
    }
    void relaysEachFormatStreamedAndWhole()
    {
        QFETCH(QString, fixtureName);
        QFETCH(int, format);
        QFETCH(QString, upstreamPath);
        const StreamFixture stream = StreamFixture::load(fixtureName);
        ChatFixture fixture;
        fixture.addProvider(APIRequestFormat(format), {"up-model"});
        fixture.upstream.script("POST", upstreamPath, {ScriptedResponse::eventStream(stream.body, 5)});

        const RawResponse streamed = fixture.chat(chatBody("up-model", true));
        QCOMPARE(streamed.status(), 200);
        QVERIFY(streamed.hasHeader("Content-Type: text/event-stream"));
        QCOMPARE(streamedText(streamed, "up-model"), stream.display);

        const RawResponse whole = fixture.chat(chatBody("up-model", false));
        QCOMPARE(whole.status(), 200);
        const QJsonObject document = whole.json();
        QCOMPARE(document.value("object").toString(), QString("chat.completion"));
        QVERIFY(document.value("id").toString().startsWith("chatcmpl-"));
        QCOMPARE(document.value("model").toString(), QString("up-model"));
        QCOMPARE(document.value("choices").toArray().first().toObject().value("message").toObject().value("content").toString(),
                 stream.display);
        QCOMPARE(fixture.upstream.requests().last().json().value("messages").toArray().size() +
                     fixture.upstream.requests().last().json().value("contents").toArray().size(),
                 1); // the one turn sent, nothing added
    }

    void splitCharactersArriveWhole()
    {
        ChatFixture fixture;
        fixture.addProvider(APIRequestFormat::openAICompatible, {"m"});
        const QStringList pieces{QString::fromUtf8("👩"), QString::fromUtf8("\u200d💻 ok"), QString::fromUtf8("é")};
        fixture.upstream.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(openAIDeltas(pieces), 3)});
        QCOMPARE(streamedText(fixture.chat(chatBody("m", true)), "m"), pieces.join(QString()));
    }

    void usageEstimate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tokens");
        QTest::newRow("4 characters") << "abcd" << 1;
        QTest::newRow("9 characters") << "abcdefghi" << 3;
        QTest::newRow("one joined emoji") << QString::fromUtf8("👨‍👩‍👧‍👦") << 1;
    }
    void usageEstimate()
    {
        QFETCH(QString, text);
        QFETCH(int, tokens);
        ChatFixture fixture;
        fixture.addProvider(APIRequestFormat::openAICompatible, {"m"});
        fixture.upstream.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(openAIDeltas({text}))});
        const QJsonObject usage = fixture.chat(chatBody("m", false)).json().value("usage").toObject();
        QCOMPARE(usage, (QJsonObject{{"prompt_tokens", 0}, {"completion_tokens", tokens}, {"total_tokens", tokens}}));
    }

    void upstreamFailures_data()
    {
        QTest::addColumn<QList<ScriptedResponse>>("answers");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("key refused") << QList<ScriptedResponse>{ScriptedResponse::json(401, R"({"error":{"message":"bad key"}})")}
                                     << "API error (401): bad key";
        QTest::newRow("no text") << QList<ScriptedResponse>{ScriptedResponse::eventStream("data: [DONE]\n\n")}
                                 << "The model returned an empty response. Try another model.";
        ScriptedResponse cutOff = ScriptedResponse::eventStream(openAIDeltas({"partial"}).chopped(14)); // no [DONE]
        cutOff.ending = ScriptedResponse::Ending::DropConnection;
        QTest::newRow("cut off after some text") << QList<ScriptedResponse>{cutOff} << "";
    }
    void upstreamFailures()
    {
        QFETCH(QList<ScriptedResponse>, answers);
        QFETCH(QString, messageStart);
        ChatFixture fixture;
        fixture.addProvider(APIRequestFormat::openAICompatible, {"m"});
        fixture.upstream.script("POST", "/v1/chat/completions", answers);

        const RawResponse streamed = fixture.chat(chatBody("m", true));
        QCOMPARE(streamed.status(), 200);
        const QList<QByteArray> events = streamed.events();
        QCOMPARE(events.last(), QByteArray("[DONE]"));
        const QJsonObject error = QJsonDocument::fromJson(events[events.size() - 2]).object().value("error").toObject();
        QCOMPARE(error.value("type").toString(), QString("upstream_error"));
        QVERIFY2(error.value("message").toString().startsWith(messageStart), qPrintable(error.value("message").toString()));
        QVERIFY(!streamed.body.contains("\"stop\""));

        const RawResponse whole = fixture.chat(chatBody("m", false));
        QCOMPARE(whole.status(), 502);
        QCOMPARE(whole.errorMessage(), error.value("message").toString());
    }

    void unreachableUpstreamIsToldWithoutItsAddress()
    {
        ChatFixture fixture;
        const CustomProviderConfig config = fixture.addProvider(APIRequestFormat::openAICompatible, {"m"});
        fixture.upstream.stopListening();
        const RawResponse whole = fixture.chat(chatBody("m", false));
        QCOMPARE(whole.status(), 502);
        QCOMPARE(whole.errorMessage(), QString("The connection to the provider failed."));

        // An invalid address is quoted, without the user info or the query that may carry a key.
        const QList<std::pair<QString, QString>> invalidAddresses = {
            {"", "\"\" isn't a valid base URL."},
            {"http://bad host/v1?key=sk-secret", "\"http://bad host/v1\" isn't a valid base URL."},
            {"https://user:sk-secret@bad host/v1", "\"https://bad host/v1\" isn't a valid base URL."},
            {"https://sk-a@b@bad host:8080/v1#x?key=sk-c", "\"https://bad host:8080/v1#x\" isn't a valid base URL."},
        };
        for (const auto &[address, message] : invalidAddresses) {
            CustomProviderConfig broken = config;
            broken.baseURL = address;
            fixture.customProviders.save(broken, "sk-up");
            QCOMPARE(fixture.chat(chatBody("m", false)).errorMessage(), message);
        }
    }

    void tavoServiceTakesEveryOtherModel()
    {
        ChatFixture fixture;
        TavoServiceOnLoopback onLoopback(fixture.upstream.url("/v1"));
        fixture.environment.credentials().write("tavodevs-api-key", "tavo-key");
        fixture.upstream.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(openAIDeltas({"hi"}))});
        QCOMPARE(fixture.chat(chatBody("anything-else", false)).status(), 200);
        const RecordedRequest sent = fixture.upstream.requests().last();
        QCOMPARE(sent.json().value("model").toString(), QString("anything-else"));
        QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer tavo-key"));
    }

    void localModelGoesToItsRunnerUnderItsOwnName()
    {
        ChatFixture fixture;
        ScriptedHttpServer ollama;
        installScriptedOllama(fixture, ollama, "tiny:latest");
        ollama.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(openAIDeltas({"local ", "reply"}))});
        const QString id = fixture.manager->syntheticModels().value(0).id;
        QVERIFY(id.startsWith("ollama:"));

        QCOMPARE(streamedText(fixture.chat(chatBody(id, true)), id), QString("local reply"));
        const RecordedRequest sent = ollama.requests().last();
        QCOMPARE(sent.json().value("model").toString(), QString("tiny:latest"));
        QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer nrhff-pp-ttq"));
    }

    // A client that ends its input after its request, as `nc -N` does, gets the whole answer.
    void clientThatEndsItsInputGetsTheAnswer()
    {
        ChatFixture fixture;
        fixture.addProvider(APIRequestFormat::openAICompatible, {"m"});
        fixture.upstream.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(openAIDeltas({"hello ", "there"}), 7)});
        for (const bool stream : {false, true}) {
            const RawResponse response = exchange(fixture.port(), requestBytes("POST", "/v1/chat/completions", chatBody("m", stream)),
                                                  20000, AfterRequest::endInput);
            QCOMPARE(response.status(), 200);
            if (stream)
                QCOMPARE(streamedText(response, "m"), QString("hello there"));
            else
                QCOMPARE(response.json().value("choices").toArray().first().toObject().value("message").toObject().value("content").toString(),
                         QString("hello there"));
        }
    }

    void clientThatLeavesCancelsTheUpstreamRequest()
    {
        ChatFixture fixture;
        fixture.addProvider(APIRequestFormat::openAICompatible, {"m"});
        // A client may end only its input and still read, so one that left is noticed when the server next
        // writes to it: the upstream goes on sending, a piece every 50 ms, without end.
        ScriptedResponse endless = ScriptedResponse::eventStream(openAIDeltas({"first"}).chopped(14)); // no [DONE]
        for (int i = 0; i < 1000; ++i)
            endless.pieces << openAIDeltas({" more"}).chopped(14);
        endless.pause = std::chrono::milliseconds(50);
        endless.ending = ScriptedResponse::Ending::KeepOpen;
        fixture.upstream.script("POST", "/v1/chat/completions", {endless});

        QTcpSocket client;
        QByteArray received;
        connect(&client, &QTcpSocket::readyRead, &client, [&] { received += client.readAll(); });
        client.connectToHost(QHostAddress::LocalHost, fixture.port());
        client.write(requestBytes("POST", "/v1/chat/completions", chatBody("m", true)));
        QTRY_VERIFY(received.contains("first"));
        QCOMPARE(fixture.upstream.openConnections(), 1);
        client.abort();
        QTRY_COMPARE(fixture.upstream.openConnections(), 0);
    }
};
OVRI_TEST(ChatCompletionsTest);

#include "tst_chatcompletions.moc"
