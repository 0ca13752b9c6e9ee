#include "mcp/MCPRedirectListener.h"
#include "support/FreeLoopbackPort.h"
#include "support/TestMain.h"

#include <QTcpSocket>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QByteArray page = "You can close this tab and go back to Ovri.";

struct Outcome {
    bool done = false;
    QString code;
    QString error;
};

QCoro::Task<void> record(QCoro::Task<QString> waiting, Outcome &outcome)
{
    try {
        outcome.code = co_await std::move(waiting);
    } catch (const MCPOAuth::OAuthError &error) {
        outcome.error = error.text();
    }
    outcome.done = true;
}

QByteArray get(const QByteArray &target, const QByteArray &host = "127.0.0.1")
{
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
}

} // namespace

class MCPRedirectListenerTest : public QObject {
    Q_OBJECT
private:
    quint16 m_port = 0;

    // What the listener answered to `request` on a connection of its own, once it closed that connection.
    QByteArray exchange(const QByteArray &request)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (!socket.waitForConnected(10000))
            return "not connected";
        socket.write(request);
        QByteArray answer;
        const bool closed = QTest::qWaitFor([&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }, 20000);
        return closed ? answer + socket.readAll() : "still open";
    }

private slots:
    void init() { m_port = freeLoopbackPort(); }

    // Only the browser that carries this sign-in's state decides it; nothing else ends the wait.
    void requestsThatDoNotMatchChangeNothing()
    {
        MCPRedirectListener listener("the-state", m_port);
        Outcome outcome;
        const QCoro::Task<void> watching = record(listener.wait(30s), outcome);

        QTcpSocket silent; // connects and never sends a request
        silent.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(silent.waitForConnected(10000));

        const QList<QPair<QByteArray, QByteArray>> ignored{
            {get("/?state=the-state&code=stolen"), "404 Not Found"},
            {"POST /callback?state=the-state&code=stolen HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n", "404 Not Found"},
            {get("/callback?state=the-state&code=stolen", "rebound.example.test"), "404 Not Found"},
            {get("/callback?state=the-state&code=stolen", "localhost\n"), "404 Not Found"},
            {get("/callback?state=other&code=stolen"), page},
            {get("/callback?error=access_denied&error_description=forged"), page},
            {get("/callback"), page},
            {get("/callback?state=the-state&code=stolen").insert(4, QByteArray(9000, 'x')), "431"},
            {"\xff\xfe not http \r\n\r\n", "404 Not Found"},
        };
        for (const auto &[request, expected] : ignored) {
            QVERIFY2(exchange(request).contains(expected), request.left(60));
            QVERIFY2(!outcome.done, request.left(60));
        }

        QVERIFY(exchange(get("/callback?state=the-state&code=the-code", "127.0.0.1:" + QByteArray::number(m_port)))
                    .contains(page));
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.code, "the-code");
        QCOMPARE(outcome.error, QString());
    }

    void decisions_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        const QString denied = "Sign-in was cancelled or denied";
        QTest::newRow("code") << QByteArray("state=s1&code=c%2F1") << "c/1" << "";
        QTest::newRow("first state counts") << QByteArray("code=c&state=s1&state=s2") << "c" << "";
        QTest::newRow("error without a value is passed over") << QByteArray("state=s1&error&code=c") << "c" << "";
        QTest::newRow("no code") << QByteArray("state=s1&code") << "" << denied + ".";
        QTest::newRow("denial with its description")
            << QByteArray("state=s1&error=access_denied&error_description=The+user%20said+no") << ""
            << denied + ": The user said no";
        QTest::newRow("denial without description") << QByteArray("state=s1&error=access_denied") << "" << denied + ".";
        QTest::newRow("other error") << QByteArray("state=s1&error=server_error&error_description=down") << ""
                                     << "Couldn't find this service's sign-in details: server_error: down";
        QTest::newRow("control characters removed, line breaks read as spaces")
            << QByteArray("state=s1&error=access_denied&error_description=a%0D%0Ab%1B%5B2Jc") << "" << denied + ": a  b[2Jc";
        QTest::newRow("long description capped")
            << ("state=s1&error=access_denied&error_description=" + QByteArray(5000, 'x')) << ""
            << denied + ": " + QString(500, 'x');
    }

    void decisions()
    {
        QFETCH(QByteArray, query);
        QFETCH(QString, code);
        QFETCH(QString, error);
        MCPRedirectListener listener("s1", m_port);
        Outcome outcome;
        const QCoro::Task<void> watching = record(listener.wait(30s), outcome);
        QVERIFY(exchange(get("/callback?" + query)).contains(page));
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.code, code);
        QCOMPARE(outcome.error, error);
    }

    void timeOutFreesThePort_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing came") << QByteArray() << "Sign-in timed out waiting for the browser. Try again.";
        QTest::newRow("a callback of another sign-in came")
            << get("/callback?state=stale&code=c") << QString::fromUtf8("The sign-in response didn't match what was requested — try again.");
    }

    void timeOutFreesThePort()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, error);
        {
            MCPRedirectListener listener("s1", m_port);
            Outcome outcome;
            const QCoro::Task<void> watching = record(listener.wait(300ms), outcome);
            if (!before.isEmpty())
                exchange(before);
            QTRY_VERIFY(outcome.done);
            QCOMPARE(outcome.error, error);
            QTcpServer again;
            QVERIFY(again.listen(QHostAddress::LocalHost, m_port));
        }
    }

    void takenPortIsReportedAtOnce()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, m_port));
        QVERIFY_THROWS_EXCEPTION(UserFacingError, MCPRedirectListener("s1", m_port));
    }
};

OVRI_TEST(MCPRedirectListenerTest);

#include "tst_mcpredirectlistener.moc"
