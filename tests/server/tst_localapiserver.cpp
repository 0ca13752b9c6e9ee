#include "server/ChatFixture.h"
#include "server/LocalAPIServerFixture.h"
#include "server/UnreadableBytes.h"
#include "support/CustomProviderConnection.h"
#include "support/OpenFileAllowance.h"
#include "support/ScriptedHttpServer.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QNetworkInterface>
#include <QSslSocket>
#include <QTest>
#include <vector>

namespace {

QStringList listedIds(const RawResponse &response)
{
    QStringList ids;
    for (const QJsonValue &entry : response.json().value("data").toArray())
        ids << entry.toObject().value("id").toString();
    return ids;
}

ScriptedResponse tavoModelList(const QByteArray &dataArray)
{
    return ScriptedResponse::json(200, "{\"object\":\"list\",\"data\":" + dataArray + "}");
}

} // namespace

class LocalAPIServerTest : public QObject {
    Q_OBJECT
private slots:
    void portOutsideTheRangeIsRefusedAsTyped_data()
    {
        QTest::addColumn<int>("port");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
        QTest::newRow("above the range") << 70000;
    }
    void portOutsideTheRangeIsRefusedAsTyped()
    {
        QFETCH(int, port);
        LocalAPIServerFixture fixture;
        fixture.server.stop();
        fixture.server.start(port);
        QVERIFY(!fixture.server.isRunning());
        QCOMPARE(fixture.server.lastError(), QString("%1 isn't a valid port number.").arg(port));
    }

    void busyPortIsReportedAndAFreeOneClearsTheError()
    {
        LocalAPIServerFixture fixture;
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        fixture.server.stop();
        fixture.server.start(other.serverPort());
        QVERIFY(!fixture.server.isRunning());
        QCOMPARE(fixture.server.lastError(),
                 QString("Could not start a server on port %1 — it may already be in use.").arg(other.serverPort()));
        fixture.server.stop();
        fixture.server.start(freeLoopbackPort());
        QVERIFY(fixture.server.isRunning());
        QVERIFY(fixture.server.lastError().isEmpty());
    }

    void listensOnLoopbackOnly()
    {
        LocalAPIServerFixture fixture;
        const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
        const auto outside = std::find_if(addresses.begin(), addresses.end(), [](const QHostAddress &address) {
            return address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback();
        });
        if (outside == addresses.end())
            QSKIP("this machine has no network address besides loopback");
        QTcpSocket socket;
        QSignalSpy errors(&socket, &QTcpSocket::errorOccurred);
        socket.connectToHost(*outside, fixture.port());
        QVERIFY(errors.count() || errors.wait(10000));
        QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
    }

    void routingAndLog()
    {
        LocalAPIServerFixture fixture;
        const RawResponse preflight = fixture.send(requestBytes("OPTIONS", "/anything"));
        QCOMPARE(preflight.status(), 204);
        QVERIFY(preflight.hasHeader("Content-Length: 0"));
        QVERIFY(preflight.hasHeader("Connection: close"));
        QVERIFY(!preflight.head.contains("Access-Control")); // no key required: no cross-origin opening

        for (const auto &[method, path] : std::vector<std::pair<QByteArray, QByteArray>>{
                 {"GET", "/v1/chat/completions"}, {"POST", "/v1/models"}, {"GET", "/v1/models/"}, {"get", "/v1/models"}}) {
            const RawResponse response = fixture.send(requestBytes(method, path, method == "POST" ? "{}" : ""));
            QCOMPARE(response.status(), 404);
            QCOMPARE(response.errorMessage(), QString("No such endpoint: %1 %2. Ovri's local server serves GET "
                                                      "/v1/models and POST /v1/chat/completions.")
                                                  .arg(QString(method), QString(path)));
            QCOMPARE(response.json().value("error").toObject().value("type").toString(), QString("invalid_request_error"));
        }
        QCOMPARE(fixture.send(requestBytes("GET", "/v1/models?limit=3")).status(), 200);
        QCOMPARE(fixture.server.recentRequests().first(), QString("GET /v1/models"));
        QCOMPARE(fixture.server.recentRequests().size(), 6);

        for (int i = 0; i < 25; ++i)
            fixture.send(requestBytes("OPTIONS", "/n" + QByteArray::number(i)));
        QCOMPARE(fixture.server.recentRequests().size(), 20);
        QCOMPARE(fixture.server.recentRequests().first(), QString("OPTIONS /n24"));
        QCOMPARE(fixture.server.recentRequests().last(), QString("OPTIONS /n5"));
    }

    void keyCheck_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        QTest::newRow("exact") << QByteArray("Authorization: Bearer ovri-local-KEY") << 200;
        QTest::newRow("missing") << QByteArray() << 401;
        QTest::newRow("lower-case bearer") << QByteArray("Authorization: bearer ovri-local-KEY") << 401;
        QTest::newRow("two spaces") << QByteArray("Authorization: Bearer  ovri-local-KEY") << 401;
        QTest::newRow("old key") << QByteArray("Authorization: Bearer ovri-local-OLD") << 401;
        QTest::newRow("key prefix only") << QByteArray("Authorization: Bearer ovri-local-KE") << 401;
    }
    void keyCheck()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        LocalAPIServerFixture fixture;
        fixture.requiredKey = "ovri-local-KEY";
        QList<QByteArray> headers;
        if (!authorization.isEmpty())
            headers << authorization;
        const RawResponse response = fixture.send(requestBytes("GET", "/v1/models", {}, headers));
        QCOMPARE(response.status(), status);
        QVERIFY(response.hasHeader("Access-Control-Allow-Origin: *"));
        if (status == 401) {
            QCOMPARE(response.errorMessage(), QString("Missing or incorrect Authorization header."));
            // Paths that do not exist are refused for the key first.
            QCOMPARE(fixture.send(requestBytes("GET", "/nowhere", {}, headers)).status(), 401);
        }
    }

    void hostileRequestsAreRefusedWhileAPoliteClientIsServed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("keyRequired");
        QTest::addColumn<int>("status");

        const QByteArray bigHeader = "X-Big: " + QByteArray(70 * 1024, 'a');
        QTest::newRow("foreign host")
            << QByteArray("GET /v1/models HTTP/1.1\r\nHost: attacker.example:1234\r\n\r\n") << false << 421;
        QTest::newRow("no host") << QByteArray("GET /v1/models HTTP/1.1\r\n\r\n") << false << 421;
        QTest::newRow("loopback host with a line feed after it")
            << QByteArray("GET /v1/models HTTP/1.1\r\nHost: localhost\n\r\n\r\n") << false << 400;
        QTest::newRow("web page origin, key off")
            << requestBytes("GET", "/v1/models", {}, {"Origin: https://site.example"}) << false << 403;
        QTest::newRow("web page origin preflight, key off")
            << requestBytes("OPTIONS", "/v1/models", {}, {"Origin: https://site.example"}) << false << 403;
        QTest::newRow("web page origin, key on but not given")
            << requestBytes("GET", "/v1/models", {}, {"Origin: https://site.example"}) << true << 401;
        QTest::newRow("web page origin, key given")
            << requestBytes("GET", "/v1/models", {}, {"Origin: https://site.example", "Authorization: Bearer k"}) << true
            << 200;
        QTest::newRow("text/plain POST")
            << QByteArray("POST /v1/chat/completions HTTP/1.1\r\nHost: localhost\r\nContent-Type: text/plain\r\n"
                          "Content-Length: 2\r\n\r\n{}")
            << false << 415;
        QTest::newRow("oversized header") << requestBytes("GET", "/v1/models", {}, {bigHeader}) << false << 431;
        QTest::newRow("oversized body")
            << QByteArray("POST /v1/chat/completions HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                          "Content-Length: 40000000\r\n\r\n{")
            << false << 413;
        QTest::newRow("chunked body is decoded")
            << QByteArray("POST /v1/chat/completions HTTP/1.1\r\nHost: [::1]:9\r\nContent-Type: application/json\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n1\r\n[\r\n1\r\n]\r\n0\r\n\r\n")
            << false << 400;
        QTest::newRow("unknown transfer coding")
            << QByteArray("POST /v1/chat/completions HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: gzip\r\n\r\n")
            << false << 411;
    }
    void hostileRequestsAreRefusedWhileAPoliteClientIsServed()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, keyRequired);
        QFETCH(int, status);
        LocalAPIServerFixture fixture;
        if (keyRequired)
            fixture.requiredKey = "k";
        const RawResponse response = fixture.send(request);
        QCOMPARE(response.status(), status);
        QVERIFY(response.closed);
        const QList<QByteArray> key = keyRequired ? QList<QByteArray>{"Authorization: Bearer k"} : QList<QByteArray>{};
        QCOMPARE(fixture.send(requestBytes("GET", "/v1/models", {}, key)).status(), 200);
    }

    // A header block that can never be read is answered at once, not when the client's time has run out.
    void unreadableHeadsAreAnsweredAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no request line") << QByteArray("\r\nHost: 127.0.0.1\r\n\r\n");
        QTest::newRow("bare line feeds") << QByteArray("GET /v1/models HTTP/1.1\nHost: 127.0.0.1\n\n");
        QTest::newRow("request line not UTF-8") << QByteArray("GET /v1/models\xff HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QTest::newRow("random bytes") << unreadableBytes(4096, 15);
    }
    void unreadableHeadsAreAnsweredAtOnce()
    {
        QFETCH(QByteArray, bytes);
        LocalAPIServerFixture fixture;
        fixture.server.setRequestTimeLimit(std::chrono::minutes(10)); // only an answer of the server's own ends these
        const RawResponse response = exchange(fixture.port(), bytes, 60000);
        QVERIFY(response.closed);
        QCOMPARE(response.status(), 400);
        QTRY_COMPARE(fixture.server.openConnections(), 0);
    }

    // Nothing here speaks TLS: a client that tries hears so at once, instead of waiting out its time.
    void aTLSClientIsClosedAtOnce()
    {
        LocalAPIServerFixture fixture;
        fixture.server.setRequestTimeLimit(std::chrono::minutes(10));
        QSslSocket client;
        QSignalSpy ended(&client, &QSslSocket::disconnected);
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), fixture.port());
        QVERIFY(ended.wait(60000));
        QVERIFY(!client.isEncrypted());
        QTRY_COMPARE(fixture.server.openConnections(), 0);
    }

    // While the key is required, a web page may read every answer, the refusals given before a request is read
    // whole included: it can tell a refusing server from one that is gone.
    void everyAnswerOpensToWebPagesWhileTheKeyIsRequired_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray origin = "Origin: https://site.example";
        QTest::newRow("unreadable head") << "GET /v1/models HTTP/1.1\r\n" + origin + "\n\n" << 400;
        QTest::newRow("oversized header")
            << requestBytes("GET", "/v1/models", {}, {origin, "X-Big: " + QByteArray(70 * 1024, 'a')}) << 431;
        QTest::newRow("oversized body")
            << "POST /v1/chat/completions HTTP/1.1\r\nHost: localhost\r\n" + origin
                   + "\r\nContent-Type: application/json\r\nContent-Length: 40000000\r\n\r\n{"
            << 413;
        QTest::newRow("unknown transfer coding")
            << "POST /v1/chat/completions HTTP/1.1\r\nHost: localhost\r\n" + origin + "\r\nTransfer-Encoding: gzip\r\n\r\n"
            << 411;
        QTest::newRow("no key") << requestBytes("GET", "/v1/models", {}, {origin}) << 401;
    }
    void everyAnswerOpensToWebPagesWhileTheKeyIsRequired()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        LocalAPIServerFixture fixture;
        fixture.requiredKey = "k";
        const RawResponse response = fixture.send(request);
        QCOMPARE(response.status(), status);
        QVERIFY2(response.hasHeader("Access-Control-Allow-Origin: *") && response.hasHeader("Access-Control-Allow-Headers: *")
                     && response.hasHeader("Access-Control-Allow-Methods: GET, POST, OPTIONS"),
                 response.head.constData());
    }

    void expectContinueIsAnswered()
    {
        LocalAPIServerFixture fixture;
        QTcpSocket socket;
        QByteArray received;
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, fixture.port());
        socket.write("POST /v1/chat/completions HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                     "Expect: 100-continue\r\nContent-Length: 2\r\n\r\n");
        QTRY_VERIFY(received.startsWith("HTTP/1.1 100 Continue\r\n\r\n"));
        socket.write("[]");
        QTRY_VERIFY(received.contains("HTTP/1.1 400 Bad Request"));
    }

    void slowAndIdleClientsAreDropped()
    {
        LocalAPIServerFixture fixture;
        fixture.server.setRequestTimeLimit(std::chrono::milliseconds(300));
        QTcpSocket slow;
        QSignalSpy dropped(&slow, &QTcpSocket::disconnected);
        slow.connectToHost(QHostAddress::LocalHost, fixture.port());
        slow.write("GET /v1/models HTTP/1.1\r\nHost: local");
        QVERIFY(dropped.wait(10000));
        QTRY_COMPARE(fixture.server.openConnections(), 0);
    }

    void manyIdleConnectionsNeverLockOutAClient()
    {
        const OpenFileAllowance allowance(4096); // both ends of every connection live in this process
        LocalAPIServerFixture fixture;
        fixture.server.setRequestTimeLimit(std::chrono::minutes(10)); // the idle ones stay however slow the machine
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        // The server has taken every client once as many count themselves connected as it holds: the ones it
        // dropped have seen their connection end.
        const auto serverTookEveryClient = [&] {
            qsizetype connected = 0;
            for (const auto &socket : idle) {
                if (socket->state() == QAbstractSocket::ConnectedState)
                    ++connected;
                else if (socket->state() != QAbstractSocket::UnconnectedState)
                    return false;
            }
            return connected == fixture.server.openConnections();
        };
        // In rounds the system's queue of unaccepted connections holds: past it, a client may count itself
        // connected while the server hears of it only seconds later, or never.
        for (int round = 0; round < 10; ++round) {
            for (int i = 0; i < 100; ++i) {
                idle.push_back(std::make_unique<QTcpSocket>());
                idle.back()->connectToHost(QHostAddress::LocalHost, fixture.port());
            }
            QTRY_VERIFY_WITH_TIMEOUT(serverTookEveryClient(), 20000);
        }
        QCOMPARE(fixture.server.openConnections(), LocalAPIServer::maxOpenConnections);
        QCOMPARE(fixture.send(requestBytes("GET", "/v1/models")).status(), 200);
        QVERIFY(fixture.server.openConnections() <= LocalAPIServer::maxOpenConnections);
    }

    void aFullServerTellsEveryClientWhenToComeBack()
    {
        const OpenFileAllowance allowance(4096); // clients, server, and the server's upstream all in this process
        ChatFixture fixture;
        fixture.server.setRequestTimeLimit(std::chrono::minutes(10)); // however slow the machine
        fixture.requiredKey = "k"; // web pages may call it too, and hear that it is full
        fixture.addProvider(APIRequestFormat::openAICompatible, {"m"});
        // Streams that go on as long as their clients stay: each connection is carrying a response from its start.
        ScriptedResponse endless = ScriptedResponse::eventStream(openAIDeltas({"first"}).chopped(14)); // no [DONE]
        endless.ending = ScriptedResponse::Ending::KeepOpen;
        fixture.upstream.script("POST", "/v1/chat/completions", {endless});
        fixture.upstream.setRecordsRequests(false);

        // 300 clients at once, each sending its request as soon as it is connected.
        struct Client {
            QTcpSocket socket;
            QByteArray received;
        };
        std::vector<std::unique_ptr<Client>> clients;
        const QByteArray request = requestBytes("POST", "/v1/chat/completions", chatBody("m", true),
                                                {"Origin: https://site.example", "Authorization: Bearer k"});
        for (int i = 0; i < 300; ++i) {
            Client *client = clients.emplace_back(std::make_unique<Client>()).get();
            connect(&client->socket, &QTcpSocket::readyRead, &client->socket,
                    [client] { client->received += client->socket.readAll(); });
            client->socket.connectToHost(QHostAddress::LocalHost, fixture.port());
            client->socket.write(request);
        }
        // Every client hears an answer: a stream, or that the server is full and when to try again; none is
        // left with a connection ended without one.
        const auto settled = [](const std::unique_ptr<Client> &client) {
            return client->received.contains("\r\n\r\n") || client->socket.state() == QAbstractSocket::UnconnectedState;
        };
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.begin(), clients.end(), settled), 120000);
        int streams = 0, turnedAway = 0;
        for (const auto &client : clients) {
            if (client->received.startsWith("HTTP/1.1 200 OK\r\n")) {
                ++streams;
            } else {
                QVERIFY2(client->received.startsWith("HTTP/1.1 503 Service Unavailable\r\n"), client->received.constData());
                QVERIFY2(client->received.contains("\r\nRetry-After: 1\r\n"), client->received.constData());
                QVERIFY2(client->received.contains("\r\nAccess-Control-Allow-Origin: *\r\n"), client->received.constData());
                QVERIFY2(client->received.endsWith("\"The server has too many open connections. Try again in a moment.\","
                                                   "\"type\":\"invalid_request_error\"}}"),
                         client->received.constData());
                ++turnedAway;
            }
        }
        QCOMPARE(streams, LocalAPIServer::maxOpenConnections);
        QCOMPARE(turnedAway, 300 - LocalAPIServer::maxOpenConnections);
        QCOMPARE(fixture.server.openConnections(), LocalAPIServer::maxOpenConnections);

        // A web page's preflight hears that it may go on, so that the page reads the 503 of its request after it;
        // any other request, with a body or not, hears the 503 itself.
        const RawResponse preflight = exchange(fixture.port(), requestBytes("OPTIONS", "/v1/chat/completions", {},
                                                                            {"Origin: https://site.example",
                                                                             "Access-Control-Request-Method: POST"}));
        QCOMPARE(preflight.status(), 204);
        QVERIFY(preflight.hasHeader("Access-Control-Allow-Origin: *"));
        QVERIFY(preflight.hasHeader("Access-Control-Allow-Headers: *"));
        for (const QByteArray &method : {"GET", "POST"}) {
            const RawResponse refused = exchange(fixture.port(), requestBytes(method, "/v1/models", {}, {"Origin: https://site.example"}));
            QCOMPARE(refused.status(), 503);
            QVERIFY(refused.hasHeader("Access-Control-Allow-Origin: *"));
        }
    }

    // A client that ends its input after a whole request still gets the answer; one whose request is
    // incomplete at the end of its input is dropped without one.
    void endOfInputCancelsOnlyAnIncompleteRequest()
    {
        LocalAPIServerFixture fixture;
        const RawResponse listing =
            exchange(fixture.port(), requestBytes("GET", "/v1/models"), 20000, AfterRequest::endInput);
        QCOMPARE(listing.status(), 200);
        QVERIFY(listing.json().contains("data"));
        QVERIFY(listing.closed);

        const QByteArray incomplete = requestBytes("POST", "/v1/chat/completions", "{\"model\": \"m\"}").chopped(1);
        const RawResponse dropped = exchange(fixture.port(), incomplete, 20000, AfterRequest::endInput);
        QVERIFY(dropped.closed);
        QVERIFY(dropped.head.isEmpty());
        QTRY_COMPARE(fixture.server.openConnections(), 0);
        QCOMPARE(fixture.server.recentRequests(), QStringList{"GET /v1/models"});
    }

    // Requests that together would hold more than the server allows are refused, and the memory they held
    // is free again once they end.
    void requestsTogetherStayWithinTheirMemory()
    {
        LocalAPIServerFixture fixture;
        const qint64 body = HTTPRequestParser::maxBodyBytes;
        const QByteArray head = "POST /v1/chat/completions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                "Content-Length: " + QByteArray::number(body) + "\r\n\r\n";
        const qint64 part = LocalAPIServer::maxHeldRequestBytes / 4;
        // Three requests a quarter of the way through hold three quarters of what all may hold.
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < 3; ++i) {
            slow.push_back(std::make_unique<QTcpSocket>());
            slow.back()->connectToHost(QHostAddress::LocalHost, fixture.port());
            slow.back()->write(head + QByteArray(part, ' '));
        }
        QTRY_VERIFY_WITH_TIMEOUT(fixture.server.heldRequestBytes() >= 3 * part, 20000);
        // A whole body of the largest size does not fit in what is left.
        const RawResponse refused = fixture.send(head + QByteArray(body, ' '));
        QCOMPARE(refused.status(), 503);
        slow.clear();
        QTRY_COMPARE(fixture.server.openConnections(), 0);
        QCOMPARE(fixture.server.heldRequestBytes(), 0);
        QCOMPARE(fixture.send(head + QByteArray(body, ' ')).status(), 400); // read whole: not a chat request
    }

    void oneRequestPerConnection()
    {
        LocalAPIServerFixture fixture;
        const RawResponse response =
            fixture.send(requestBytes("OPTIONS", "/first") + requestBytes("GET", "/v1/models"));
        QCOMPARE(response.status(), 204);
        QVERIFY(!response.body.contains("HTTP/1.1"));
        QCOMPARE(fixture.server.recentRequests(), QStringList{"OPTIONS /first"});
    }

    void largeRequestArrivesWhole()
    {
        LocalAPIServerFixture fixture;
        const QByteArray body = "{\"model\":\"" + QByteArray(3 * 1024 * 1024, 'm') + "\"}";
        const RawResponse response = fixture.send(requestBytes("POST", "/v1/chat/completions", body));
        QCOMPARE(response.status(), 400); // read whole, then refused for its missing messages
    }

    void stopLeavesARunningResponseAndRefusesNewConnections()
    {
        LocalAPIServerFixture fixture;
        const quint16 port = fixture.port();
        QTcpSocket pending;
        pending.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(fixture.server.openConnections(), 1);
        fixture.server.stop();
        QVERIFY(!fixture.server.isRunning());
        pending.write(requestBytes("OPTIONS", "/x"));
        QByteArray received;
        connect(&pending, &QTcpSocket::readyRead, &pending, [&] { received += pending.readAll(); });
        QTRY_VERIFY(received.startsWith("HTTP/1.1 204"));
        QTcpSocket late;
        QSignalSpy refused(&late, &QTcpSocket::errorOccurred);
        late.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(refused.count() || refused.wait(10000));
    }

    void modelList()
    {
        LocalAPIServerFixture fixture;
        ScriptedHttpServer &tavo = fixture.tavo;
        tavo.script("GET", "/v1/models",
                    {tavoModelList(R"([{"id":"agnes","type":"Text"},{"id":"deepseek-v3"},)"
                                   R"({"id":"diffusion-gemma","type":"image"},{"id":"deepseek-v3.1"}])")});
        const CustomProviderConfig custom = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible,
                                                                     {" deepseek-v3 ", "custom-b", "custom-b"});
        fixture.customProviders.save(custom, "sk-custom");
        fixture.preferences.hideModel("deepseek-v3.1");

        QCOMPARE(listedIds(fixture.send(requestBytes("GET", "/v1/models"))),
                 (QStringList{"agnes", "deepseek-v3", "custom-b"}));
        const QJsonObject entry = fixture.send(requestBytes("GET", "/v1/models")).json().value("data").toArray().first().toObject();
        QCOMPARE(entry, (QJsonObject{{"id", "agnes"}, {"object", "model"}, {"created", 0}, {"owned_by", "ovri"}}));

        // Switching the Tavo service off keeps the model that a custom provider lists too.
        fixture.preferences.setProviderDisabled(ModelProviderKey::tavo(), true);
        QCOMPARE(listedIds(fixture.send(requestBytes("GET", "/v1/models"))), (QStringList{"deepseek-v3", "custom-b"}));
        fixture.preferences.setProviderDisabled(ModelProviderKey::custom(custom.id), true);
        QCOMPARE(listedIds(fixture.send(requestBytes("GET", "/v1/models"))), QStringList());

        // An unreachable Tavo service leaves the others listed, with "200 OK".
        fixture.preferences.setProviderDisabled(ModelProviderKey::custom(custom.id), false);
        tavo.script("GET", "/v1/models", {ScriptedResponse::text(500, "down")});
        const RawResponse withoutTavo = fixture.send(requestBytes("GET", "/v1/models"));
        QCOMPARE(withoutTavo.status(), 200);
        QCOMPARE(listedIds(withoutTavo), (QStringList{"deepseek-v3", "custom-b"}));
    }

    void aListingWhoseServerIsGoneEndsWithoutAnswer()
    {
        // This Tavo service outlives the server that asks it.
        ScriptedHttpServer tavo;
        ScriptedResponse slowList = tavoModelList(R"([{"id":"agnes"}])");
        slowList.headPause = std::chrono::milliseconds(500);
        tavo.script("GET", "/v1/models", {slowList});
        QTcpSocket client;
        {
            LocalAPIServerFixture fixture;
            TavoServiceOnLoopback onLoopback(tavo.url("/v1"));
            client.connectToHost(QHostAddress::LocalHost, fixture.port());
            QVERIFY(client.waitForConnected(10000));
            client.write(requestBytes("GET", "/v1/models"));
            QTRY_COMPARE_WITH_TIMEOUT(tavo.requests().size(), qsizetype(1), 20000);
        } // the server and its stores go while the listing waits for the Tavo service
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 20000);
        QVERIFY(client.readAll().isEmpty());
    }
};
OVRI_TEST(LocalAPIServerTest);

#include "tst_localapiserver.moc"
