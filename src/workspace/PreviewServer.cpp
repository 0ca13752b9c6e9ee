/*
 * Answers one HTTP request per connection from the folder last given to serve(), which also starts
 * the listening and makes the secret. accept() hooks up each new socket, answer() gathers its
 * bytes until the request head is complete, and response() checks the head and builds the whole
 * reply in memory. The folder and secret are read anew for each request, so a call to serve()
 * takes effect on connections that are already open.
 */
#include "workspace/PreviewServer.h"

#include "platform/ConfinedFolder.h"

#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

QByteArray statusResponse(int code, const QByteArray &reason)
{
    return "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason +
           "\r\nContent-Length: 0\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

QByteArray contentType(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QByteArray name = type.name().toLatin1();
    // The files are written as UTF-8, so textual types say so; the three named ones are listed in
    // case the MIME database does not derive them from text/plain.
    if (type.inherits(QStringLiteral("text/plain")) || name == "application/javascript" || name == "application/json" ||
        name == "image/svg+xml")
        name += "; charset=utf-8";
    return name;
}

// The value of the header `name` (lower case) of a request head, or nothing.
std::optional<QByteArray> header(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().toLower() == name)
            return lines[i].mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

PreviewServer::PreviewServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &PreviewServer::accept);
}

bool PreviewServer::listen()
{
    // Port 0 lets the system pick a free port. A server that already listens keeps its port, so
    // addresses handed out earlier still point to it.
    return m_server.isListening() || m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl PreviewServer::serve(const QString &folder, const QString &relativePath)
{
    if (!listen())
        return {};
    if (folder != m_folder || m_secret.isEmpty()) {
        // Another folder gets another secret: no address of the folder served before reaches this one.
        quint64 random[2];
        // Two 64-bit numbers are 16 bytes, which become 32 hex digits.
        QRandomGenerator::system()->fillRange(random);
        m_secret = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex());
    }
    m_folder = folder;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server.serverPort());
    url.setPath('/' + m_secret + '/' + relativePath);
    return url;
}

bool PreviewServer::isServed(const QUrl &url) const
{
    // The slashes on both sides make the secret match as a whole path piece, not as the start of a
    // longer one.
    return m_server.isListening() && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1") &&
           url.port() == m_server.serverPort() && url.path().startsWith('/' + m_secret + '/');
}

void PreviewServer::accept()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied
    // here.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The timer is a child of the socket and goes away with it; each arrival of data starts
        // the limit afresh.
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->start(idleLimit);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, idle] {
            idle->start(idleLimit);
            answer(socket);
        });
    }
}

void PreviewServer::answer(QTcpSocket *socket)
{
    // The request head so far is kept on the socket until its blank line arrives.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0 && head.size() <= maxRequestBytes) {
        socket->setProperty("head", head);
        return;
    }
    // Bytes that arrive after the head are not answered. disconnectFromHost() below still sends
    // what has been written before it closes.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // The end is compared with the limit too, because a single read can bring an oversized head
    // together with its blank line.
    socket->write(end < 0 || end > maxRequestBytes ? statusResponse(431, "Request Header Fields Too Large")
                                                   : response(head.left(end)));
    socket->disconnectFromHost();
}

QByteArray PreviewServer::response(const QByteArray &request) const
{
    const QList<QByteArray> lines = request.split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return statusResponse(400, "Bad Request");
    const QByteArray port = QByteArray::number(m_server.serverPort());
    // A request without a Host header gets an empty value here and so ends in the 421 below.
    const QByteArray host = header(lines, "host").value_or(QByteArray()).toLower();
    if (host != "127.0.0.1:" + port && host != "localhost:" + port)
        return statusResponse(421, "Misdirected Request");
    const QByteArray &method = requestLine[0];
    if (method != "GET" && method != "HEAD")
        return statusResponse(405, "Method Not Allowed");

    QByteArray target = requestLine[1];
    // Cuts at whichever of '?' and '#' comes first: "/s/a.html?v=1#top" becomes "/s/a.html". This
    // happens before decoding, so an encoded %3F stays part of the file name.
    target = target.left(std::min(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'),
                                  target.indexOf('#') < 0 ? target.size() : target.indexOf('#')));
    const QByteArray prefix = '/' + m_secret.toLatin1() + '/';
    if (m_folder.isEmpty() || !target.startsWith(prefix))
        return statusResponse(404, "Not Found");
    // readFile() has to judge the decoded path: "%2e%2e/a" reaches it as "../a".
    const QString relativePath = QString::fromUtf8(QByteArray::fromPercentEncoding(target.mid(prefix.size())));

    QByteArray body;
    QString error;
    if (!ConfinedFolder::readFile(m_folder, relativePath, maxFileBytes, body, error))
        return statusResponse(404, "Not Found");
    QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType(relativePath) +
                       "\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    // HEAD gets the same headers, with the length of the body it leaves out.
    if (method == "GET")
        reply += body;
    return reply;
}
