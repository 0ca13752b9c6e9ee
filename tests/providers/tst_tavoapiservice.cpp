/*
 * Checks how the model list is fetched from a scripted server on this machine: which models are
 * kept, in which order, and which error type stands for which failure. A wrong status ends in
 * TavoAPIError, a body of the wrong form in DecodeError and a missing connection in NetworkError.
 * The service is created without an address, so the loopback object that supplies the server's
 * base has to exist before the fetch and last until it is done.
 */
#include "core/DecodeError.h"
#include "providers/NetworkError.h"
#include "providers/TavoAPIService.h"
#include "support/RecordedRetryWaits.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestMain.h"

#include <QTest>

using namespace std::chrono_literals;

class TavoAPIServiceTest : public QObject {
    Q_OBJECT

    static QList<QString> ids(const QList<APIModel> &models)
    {
        // Keeps the order of the models, so that comparing the list also checks the sorting.
        QList<QString> list;
        for (const APIModel &model : models)
            list << model.id;
        return list;
    }

private slots:
    // Of six entries three remain. The two gpt ids are dropped, "Agnes" does not appear beside
    // "agnes", and the unknown field "extra" does no harm. "sonnet-5" is sent first but comes last
    // after sorting; a field that the server left out is nullopt.
    void keepsKnownModelsSortedWithoutSendingAKey()
    {
        ScriptedHttpServer server;
        TavoServiceOnLoopback tavo(server.url("/v1"));
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, R"({"object":"list","data":[
            {"id":"sonnet-5","name":"Sonnet Five","tier":"premium"},
            {"id":"gpt-4o"}, {"id":"GPT-5.5"}, {"id":"Agnes"}, {"id":"agnes","type":"text"},
            {"id":"haiku-4.5","extra":1}]})")});
        const QList<APIModel> models = TaskRunner::run(TavoAPIService().fetchModels());
        QCOMPARE(ids(models), (QList<QString>{"agnes", "haiku-4.5", "sonnet-5"}));
        QCOMPARE(models.last(), (APIModel{"sonnet-5", QStringLiteral("Sonnet Five"), std::nullopt, QStringLiteral("premium")}));
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(!server.requests().first().headers.contains("authorization"));
    }

    // An empty "data" array is a valid answer, unlike a body without "data", which fails to
    // decode. The base ends in a slash here and must still lead to the same path.
    void emptyListIsNoError()
    {
        ScriptedHttpServer server;
        TavoServiceOnLoopback tavo(server.url("/v1/"));
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, R"({"data":[]})")});
        QVERIFY(TaskRunner::run(TavoAPIService().fetchModels()).isEmpty());
    }

    // A 404 is final: one request and no wait, unlike the gateway errors.
    void statusOtherThan200IsABadResponse()
    {
        ScriptedHttpServer server;
        TavoServiceOnLoopback tavo(server.url("/v1"));
        server.script("GET", "/v1/models", {ScriptedResponse::json(404, "{}")});
        RecordedRetryWaits waits;
        try {
            TaskRunner::run(TavoAPIService().fetchModels());
            QFAIL("no error");
        } catch (const TavoAPIError &error) {
            QCOMPARE(error.text(), QStringLiteral("Could not load models from the Tavo API."));
        }
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(waits.waits().isEmpty());
    }

    // The one scripted 503 answers all five tries, with four doubling waits between them. Once
    // they are used up, the error has the same type as for any other bad status.
    void gatewayErrorsAreTriedFiveTimes()
    {
        ScriptedHttpServer server;
        TavoServiceOnLoopback tavo(server.url("/v1"));
        server.script("GET", "/v1/models", {ScriptedResponse::json(503, "{}")});
        RecordedRetryWaits waits;
        QVERIFY_THROWS_EXCEPTION(TavoAPIError, TaskRunner::run(TavoAPIService().fetchModels()));
        QCOMPARE(server.requests().size(), 5);
        QCOMPARE(waits.waits(), (QList<std::chrono::milliseconds>{400ms, 800ms, 1600ms, 3200ms}));
    }

    // One entry without an id fails the whole list; it is not skipped.
    void bodyThatIsNoModelListFailsToDecode_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("model without id") << QByteArray(R"({"data":[{"name":"x"}]})");
        QTest::newRow("no data") << QByteArray(R"({"models":[]})");
        QTest::newRow("not json") << QByteArray("<html>");
    }
    void bodyThatIsNoModelListFailsToDecode()
    {
        QFETCH(QByteArray, body);
        ScriptedHttpServer server;
        TavoServiceOnLoopback tavo(server.url("/v1"));
        // The status is 200, so the error can only come from the body.
        server.script("GET", "/v1/models", {ScriptedResponse::json(200, body)});
        QVERIFY_THROWS_EXCEPTION(DecodeError, TaskRunner::run(TavoAPIService().fetchModels()));
    }

    void unreachableServiceIsATransportError()
    {
        QUrl base;
        {
            // The server lives only long enough to give an address. Once the block ends nothing
            // listens there, so the connection itself fails and no status ever arrives.
            ScriptedHttpServer server;
            base = server.url("/v1");
        }
        TavoServiceOnLoopback tavo(base);
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(TavoAPIService().fetchModels()));
    }
};
OVRI_TEST(TavoAPIServiceTest);

#include "tst_tavoapiservice.moc"
