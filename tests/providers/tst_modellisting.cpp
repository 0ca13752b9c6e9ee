#include "StreamClientHarness.h"
#include "core/DecodeError.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/CustomProviderConfig.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

namespace API = CustomProviderAPIService;

class ModelListingTest : public QObject {
    Q_OBJECT
private slots:
    void listsInTheProvidersOrder_data()
    {
        QTest::addColumn<APIRequestFormat>("format");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("OpenAI-style") << APIRequestFormat::openAICompatible << "/v1/models"
                                      << QByteArray(R"({"object":"list","data":[{"id":"m-b","owned_by":"x"},{"id":"m-a"}]})")
                                      << QStringList{"m-b", "m-a"};
        QTest::newRow("empty list") << APIRequestFormat::openAICompatible << "/v1/models" << QByteArray(R"({"data":[]})") << QStringList{};
        QTest::newRow("Anthropic") << APIRequestFormat::anthropicMessages << "/v1/models"
                                   << QByteArray(R"({"data":[{"id":"claude-x","type":"model"}],"has_more":true})") << QStringList{"claude-x"};
        QTest::newRow("Gemini") << APIRequestFormat::googleGemini << "/v1/models"
                                << QByteArray(R"({"models":[{"name":"models/gemini-2.5-flash"},{"name":"tunedModels/mine"}],"nextPageToken":"p2"})")
                                << QStringList{"gemini-2.5-flash", "tunedModels/mine"};
    }

    void listsInTheProvidersOrder()
    {
        QFETCH(APIRequestFormat, format);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        ScriptedHttpServer server;
        server.script("GET", path, {ScriptedResponse::json(200, body)});
        QCOMPARE(TaskRunner::run(API::fetchAvailableModels(server.url("/v1").toString(), format, "the-key")), ids);

        const RecordedRequest &request = server.requests().last();
        QVERIFY(request.body.isEmpty());
        QVERIFY(!request.headers.contains("content-type"));
        QVERIFY(!request.target.contains("the-key"));
        switch (format) {
        case APIRequestFormat::openAICompatible:
            QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer the-key"));
            break;
        case APIRequestFormat::anthropicMessages:
            QCOMPARE(request.headers.value("x-api-key"), QByteArray("the-key"));
            QCOMPARE(request.headers.value("anthropic-version"), QByteArray("2023-06-01"));
            break;
        case APIRequestFormat::googleGemini:
            QCOMPARE(request.headers.value("x-goog-api-key"), QByteArray("the-key"));
            QVERIFY(request.query().isEmpty());
            break;
        }
    }

    void answersOfTheWrongShapeFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("key");
        QTest::newRow("no data") << QByteArray(R"({"models":[]})") << "data";
        QTest::newRow("entry without id") << QByteArray(R"({"data":[{"id":"a"},{"name":"b"}]})") << "id";
        QTest::newRow("numeric id") << QByteArray(R"({"data":[{"id":7}]})") << "id";
        QTest::newRow("not JSON") << QByteArray("<html>") << "data";
    }

    void answersOfTheWrongShapeFail()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, key);
        ScriptedHttpServer server;
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, body)});
        try {
            TaskRunner::run(API::fetchOpenAICompatibleModels(server.url("/v1"), "k"));
            QFAIL("a list of the wrong shape must fail");
        } catch (const DecodeError &error) {
            QCOMPARE(error.key(), key);
        }
    }

    void failuresGiveTheDesignedTexts()
    {
        ScriptedHttpServer server;
        server.script("GET", "/v1/models", {ScriptedResponse::json(401, R"({"error":{"message":"Incorrect API key provided"}})")});
        QCOMPARE(failureText(API::fetchAvailableModels(server.url("/v1").toString(), APIRequestFormat::openAICompatible, "k")),
                 QString("API error (401): Incorrect API key provided"));
        QCOMPARE(failureText(API::fetchAvailableModels("", APIRequestFormat::googleGemini, "k")),
                 QString("\"\" isn't a valid base URL."));
        QCOMPARE(failureText(API::fetchAvailableModels("http://bad host/v1", APIRequestFormat::openAICompatible, "k")),
                 QString("\"http://bad host/v1\" isn't a valid base URL."));
    }
};
OVRI_TEST(ModelListingTest);

class StreamDispatchTest : public QObject {
    Q_OBJECT
private slots:
    void dispatchesByFormat()
    {
        ScriptedHttpServer server;
        server.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(StreamFixture::load("openai-text").body)});
        server.script("POST", "/v1/messages", {ScriptedResponse::eventStream(StreamFixture::load("anthropic-text").body)});
        server.script("POST", "/v1/models/g:streamGenerateContent", {ScriptedResponse::eventStream(StreamFixture::load("gemini-text").body)});
        NativeToolConfig tools{QJsonArray{QJsonObject{{"type", "function"}, {"function", QJsonObject{{"name", "web_search"}}}}}, {}};

        for (APIRequestFormat format : allAPIRequestFormats()) {
            CustomProviderConfig config;
            config.baseURL = server.url("/v1").toString();
            config.format = format;
            RecordingTypewriter recorder;
            TaskRunner::run(API::stream(config, "k", format == APIRequestFormat::googleGemini ? "g" : "m", {{"user", "Hi", {}}},
                                        recorder.typewriter, tools));
            QCOMPARE(recorder.shown, QString::fromUtf8("Héllo, wörld 👨‍👩‍👧‍👦!"));
            // Only the OpenAI-style client offers native tools.
            QCOMPARE(server.requests().last().json().contains("tools"), format == APIRequestFormat::openAICompatible);
        }
        QCOMPARE(server.requests().size(), 3);
    }

    void invalidBaseAddressSendsNothing()
    {
        CustomProviderConfig config;
        config.format = APIRequestFormat::anthropicMessages;
        RecordingTypewriter recorder;
        QCOMPARE(failureText(API::stream(config, "k", "m", {}, recorder.typewriter, std::nullopt)),
                 QString("\"\" isn't a valid base URL."));
    }
};
OVRI_TEST(StreamDispatchTest);

#include "tst_modellisting.moc"
