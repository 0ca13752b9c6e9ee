#include "RunnerFixture.h"
#include "support/TestMain.h"
#include "platform/PrivateTempFolder.h"
#include "workspace/PreviewFolder.h"
#include "workspace/PreviewNavigation.h"
#include "workspace/PreviewServer.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTest>

namespace {

// One raw request to the server, answered in full (the server closes after each answer).
QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000))
        return {};
    socket.write(request);
    QByteArray answer;
    // The answer is read as it comes, until the server closes; the loop lets the server run.
    QTest::qWaitFor([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, 30000);
    return answer + socket.readAll();
}

QByteArray get(const QUrl &url, const QByteArray &path, const QByteArray &host = {})
{
    const QByteArray hostHeader = host.isEmpty() ? "127.0.0.1:" + QByteArray::number(url.port()) : host;
    return exchange(quint16(url.port()), "GET " + path + " HTTP/1.1\r\nHost: " + hostHeader + "\r\n\r\n");
}

QByteArray statusLine(const QByteArray &answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

// The preview's own folder and the loopback server that gives the page its files and nothing else.
class PreviewServingTest : public QObject {
    Q_OBJECT
    PrivateTempDir temp;

private slots:
    void theFolderHoldsTheCurrentFilesOnly()
    {
        QString error;
        const QString folder = PreviewFolder::write("draft", {workspaceFile("index.html", "<p>"),
                                                              workspaceFile("css/site.css", "p{}")}, error);
        QVERIFY2(folder.endsWith("/OvriDesktopPreview/draft"), qPrintable(folder + error));
        QVERIFY(QFile::exists(folder + "/css/site.css"));
        QCOMPARE(PreviewFolder::write("draft", {workspaceFile("index.html", "<p>again")}, error), folder);
        QVERIFY(!QFile::exists(folder + "/css/site.css"));
        QFile page(folder + "/index.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(page.readAll(), "<p>again");
    }

    void aFileThatCannotBeWrittenStopsTheWrite()
    {
        QString error;
        // "a" is a file, so "a/b.js" cannot be made; nothing after it is written.
        QVERIFY(PreviewFolder::write("draft", {workspaceFile("a", "x"), workspaceFile("a/b.js", "y"),
                                               workspaceFile("c.js", "z")}, error).isEmpty());
        QVERIFY(error.contains("a/b.js"));
        QVERIFY(!QFile::exists(PrivateTempFolder::base(error) + "/OvriDesktopPreview/draft/c.js"));
    }

    void servesTheFolderAndNothingElse()
    {
        QString error;
        const QString folder = PreviewFolder::write(
            "draft", {workspaceFile("index.html", "<h1>hi</h1>"), workspaceFile("js/app.js", "go()")}, error);
        QVERIFY(!folder.isEmpty());
        QFile secret(temp.path() + "/secret.txt");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("private");
        secret.close();
        QVERIFY(QFile::link(secret.fileName(), folder + "/linked.txt"));
        QVERIFY(QFile::link(temp.path(), folder + "/outside"));

        PreviewServer server;
        const QUrl page = server.serve(folder, "index.html");
        QVERIFY(server.isServed(page));
        const QByteArray prefix = page.path().toLatin1().chopped(QByteArray("index.html").size());

        const QByteArray ok = get(page, page.path().toLatin1());
        QCOMPARE(statusLine(ok), "HTTP/1.1 200 OK");
        QVERIFY(ok.contains("Content-Type: text/html"));
        QVERIFY(ok.endsWith("\r\n\r\n<h1>hi</h1>"));
        QVERIFY(get(page, prefix + "js/app.js?v=2").endsWith("go()"));
        QVERIFY(get(page, prefix + "js%2Fapp.js").endsWith("go()"));

        const QList<QByteArray> refused{prefix + "../../secret.txt", prefix + "js/../../secret.txt",
                                        prefix + "%2E%2E/secret.txt", prefix + "linked.txt",
                                        prefix + "outside/secret.txt", prefix + "js", "/index.html",
                                        "/wrongsecret/index.html", prefix};
        for (const QByteArray &path : refused)
            QVERIFY2(statusLine(get(page, path)) == "HTTP/1.1 404 Not Found", path.constData());

        // A name that is not the loopback host (a page of another site rebinding its name) gets nothing.
        QCOMPARE(statusLine(get(page, page.path().toLatin1(), "attacker.example:80")), "HTTP/1.1 421 Misdirected Request");
        QCOMPARE(statusLine(exchange(quint16(page.port()), "POST " + page.path().toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                               QByteArray::number(page.port()) + "\r\n\r\n")),
                 "HTTP/1.1 405 Method Not Allowed");
        QCOMPARE(statusLine(exchange(quint16(page.port()), "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a'))),
                 "HTTP/1.1 431 Request Header Fields Too Large");

        // Another folder takes the place of the first.
        const QString other = QDir(temp.path()).filePath("other");
        QDir().mkpath(other);
        server.serve(other, "index.html");
        QCOMPARE(statusLine(get(page, page.path().toLatin1())), "HTTP/1.1 404 Not Found");
    }

    void navigationStaysInTheFolder()
    {
        using D = PreviewNavigation::Decision;
        const auto served = [](const QUrl &url) { return url.host() == "127.0.0.1" && url.path().startsWith("/s/"); };
        const auto decide = [&](const char *url, bool mainFrame, bool link) {
            return PreviewNavigation::decide(QUrl(url), mainFrame, link, served);
        };
        QCOMPARE(decide("http://127.0.0.1:1/s/about.html", true, true), D::load);
        QCOMPARE(decide("https://example.com/", true, true), D::openOutside);
        QCOMPARE(decide("https://example.com/", true, false), D::refuse);
        QCOMPARE(decide("file:///etc/passwd", true, true), D::refuse);
        QCOMPARE(decide("http://127.0.0.1:1/elsewhere", true, true), D::openOutside);
        QCOMPARE(decide("https://example.com/embed", false, false), D::load);
        QCOMPARE(decide("file:///etc/passwd", false, false), D::refuse);
    }

};

OVRI_TEST(PreviewServingTest);
#include "tst_previewserving.moc"
