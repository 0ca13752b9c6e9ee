/*
 * Accepts connections on a loopback port, reads one request from each and plays back the answer
 * scripted for its method and path. Incoming bytes gather per socket in m_buffers until head and
 * body are complete. The request is then recorded and announced through requestReceived, and only
 * afterwards is its answer chosen, so a directly connected slot can still script it. The head and
 * body pieces go out through timers on the socket. All this runs in the event loop of the server's
 * thread, so nothing is answered while that thread blocks.
 */
#include "support/ScriptedHttpServer.h"

#include <QJsonDocument>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {

// The key for both storing and finding scripts. Lookups use the decoded path without its query, so
// script() has to be given the path in that form.
QByteArray routeKey(const QByteArray &method, const QString &path)
{
    return method + ' ' + path.toUtf8();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// In chunked form the size goes first in hexadecimal: 26 bytes are sent as "1a", a line break, the
// bytes and another line break. An empty piece would give the same bytes that end a chunked body,
// so pieces sent this way need at least one byte.
QByteArray encodedPiece(const ScriptedResponse &response, const QByteArray &piece)
{
    if (!response.chunkedEncoding)
        return piece;
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

// Bytes a connection may hold unsent before the next piece waits for the client to take some: a client that
// reads slowly holds the server back, as a real server's full socket does, and the server's memory stays small.
constexpr qint64 maxUnsentBytes = 4 * 1024 * 1024;

// Writes the pieces one after another, `pause` apart, then ends as scripted.
void writePieces(QTcpSocket *socket, std::shared_ptr<const ScriptedResponse> response, int index)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (socket->bytesToWrite() > maxUnsentBytes) {
        QTimer::singleShot(std::chrono::milliseconds(1), socket, [socket, response, index] { writePieces(socket, response, index); });
        return;
    }
    if (index < response->pieces.size()) {
        socket->write(encodedPiece(*response, response->pieces[index]));
        socket->flush();
        // With a pause set, the ending is delayed too: two pieces and a pause of 50 ms are written
        // at 0 and 50 ms, and the ending follows at 100 ms. Without a pause the ending follows the
        // last piece directly.
        if (index + 1 < response->pieces.size() || response->pause.count() > 0) {
            QTimer::singleShot(response->pause, socket, [socket, response, index] { writePieces(socket, response, index + 1); });
            return;
        }
        ++index;
    }
    switch (response->ending) {
    case ScriptedResponse::Ending::Complete:
        if (response->chunkedEncoding)
            socket->write("0\r\n\r\n");
        // Closes only after the bytes still queued have been written, so the end of the body is
        // not lost.
        socket->disconnectFromHost();
        break;
    case ScriptedResponse::Ending::DropConnection:
        socket->disconnectFromHost();
        break;
    case ScriptedResponse::Ending::KeepOpen:
        break;
    }
}

} // namespace

ScriptedResponse ScriptedResponse::json(int status, const QByteArray &body)
{
    ScriptedResponse response;
    response.status = status;
    response.headers = {{"Content-Type", "application/json"}};
    response.pieces = {body};
    return response;
}

ScriptedResponse ScriptedResponse::text(int status, const QByteArray &body)
{
    ScriptedResponse response = json(status, body);
    response.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    return response;
}

ScriptedResponse ScriptedResponse::eventStream(const QByteArray &body, int pieceSize)
{
    ScriptedResponse response;
    response.headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}};
    response.pieces = {body};
    return response.inPieces(pieceSize);
}

ScriptedResponse ScriptedResponse::redirect(int status, const QUrl &location)
{
    ScriptedResponse response = text(status, QByteArray());
    response.headers << qMakePair(QByteArray("Location"), location.toEncoded());
    return response;
}

ScriptedResponse ScriptedResponse::stalling(qsizetype announced, qsizetype sent)
{
    ScriptedResponse response = text(200, QByteArray(sent, 'z'));
    // answer() adds no length for a KeepOpen response, so the announced one is set here. The
    // client keeps waiting as long as `announced` is larger than `sent`.
    response.headers << qMakePair(QByteArray("Content-Length"), QByteArray::number(announced));
    response.ending = Ending::KeepOpen;
    return response;
}

// Appends without replacing, so a name that is already present is sent twice.
ScriptedResponse &ScriptedResponse::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers << qMakePair(name, value);
    return *this;
}

// Joins the present pieces and cuts them anew, so earlier cuts do not matter: 10 bytes in pieces
// of 4 become 4, 4 and 2. An empty body leaves no pieces, and zero or less changes nothing.
ScriptedResponse &ScriptedResponse::inPieces(int pieceSize)
{
    if (pieceSize <= 0)
        return *this;
    const QByteArray whole = pieces.join();
    pieces.clear();
    for (qsizetype at = 0; at < whole.size(); at += pieceSize)
        pieces << whole.mid(at, pieceSize);
    return *this;
}

QString RecordedRequest::path() const
{
    const qsizetype question = target.indexOf('?');
    // Cuts at the question mark before decoding, so an encoded one stays in the path: "/a%3Fb?x=1"
    // gives "/a?b".
    return QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
}

QUrlQuery RecordedRequest::query() const
{
    const qsizetype question = target.indexOf('?');
    return QUrlQuery(question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1)));
}

QJsonObject RecordedRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent) : ScriptedHttpServer(std::make_unique<QTcpServer>(), parent)
{
}

ScriptedHttpServer::ScriptedHttpServer(const QSslConfiguration &tls, QObject *parent)
    : ScriptedHttpServer(
          [&] {
              auto server = std::make_unique<QSslServer>();
              server->setSslConfiguration(tls);
              return server;
          }(),
          parent)
{
}

ScriptedHttpServer::ScriptedHttpServer(std::unique_ptr<QTcpServer> server, QObject *parent)
    : QObject(parent), m_server(std::move(server))
{
    // A connection waits in the queue once it can be read: at once over HTTP, after the handshake over TLS.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            m_buffers.insert(socket, QByteArray());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // The entry goes at once, which keeps openConnections() right. The socket itself must
            // outlive this signal, which it is still emitting, hence the deferred delete.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            readFrom(socket); // a request that came with the handshake
        }
    });
    // Room for many clients connecting at once while this thread is busy, as a real service has; with the
    // default queue the rest would retry only after a second.
    m_server->setListenBacklogSize(1024);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("ScriptedHttpServer: cannot listen on the loopback interface: %s", qPrintable(m_server->errorString()));
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    // abort() emits disconnected, whose handler removes the socket from m_buffers. keys() returns
    // a separate list, so the loop is not disturbed by that.
    for (QTcpSocket *socket : m_buffers.keys())
        socket->abort();
}

QUrl ScriptedHttpServer::url(const QString &path) const
{
    const QString scheme = qobject_cast<QSslServer *>(m_server.get()) ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server->serverPort()).arg(path));
}

void ScriptedHttpServer::script(const QByteArray &method, const QString &path, QList<ScriptedResponse> answers)
{
    // Replaces whatever is left of an earlier script for the same route. An empty list leads to
    // the 404 in nextAnswer().
    m_scripts.insert(routeKey(method, path), std::move(answers));
}

int ScriptedHttpServer::openConnections() const
{
    return int(m_buffers.size());
}

// Runs whenever bytes arrive and parses from the start of the buffer each time. Until the request
// is complete it returns without side effects beyond the grown buffer, so a request may come in
// any number of parts.
void ScriptedHttpServer::readFrom(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return; // one request per connection: every answer closes it
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    RecordedRequest request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // value() gives an empty array for a missing part, so a malformed request line finds no script
    // instead of reading out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or unreadable length counts as 0, which makes the request complete at the end of
    // its head. With a head ending at 100 and a length of 50, the buffer must reach 154 bytes.
    const qsizetype bodyLength = request.headers.value("content-length").toLongLong();
    if (buffer.size() - (headEnd + 4) < bodyLength)
        return; // the rest of the body is still on its way
    request.body = buffer.mid(headEnd + 4, bodyLength);
    // Set before the signal and the answer, so bytes that arrive later cannot start a second
    // answer on this connection.
    socket->setProperty("answered", true);
    if (m_recordsRequests)
        m_requests << request;
    emit requestReceived(request);
    answer(socket, request);
}

ScriptedResponse ScriptedHttpServer::nextAnswer(const RecordedRequest &request)
{
    auto found = m_scripts.find(routeKey(request.method, request.path()));
    if (found == m_scripts.end() || found->isEmpty())
        return ScriptedResponse::text(404, "no script for " + request.method + ' ' + request.target);
    // For a script of 503 then 200, the first request takes the 503 out of the list. The 200 is
    // then the only one left and is copied for each later request.
    return found->size() > 1 ? found->takeFirst() : found->first();
}

void ScriptedHttpServer::answer(QTcpSocket *socket, const RecordedRequest &request)
{
    auto response = std::make_shared<const ScriptedResponse>(nextAnswer(request));
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response->status) + ' ' + reasonPhrase(response->status) + "\r\n";
    for (const auto &[name, value] : response->headers)
        head += name + ": " + value + "\r\n";
    if (response->chunkedEncoding) {
        head += "Transfer-Encoding: chunked\r\n";
    } else if (response->ending != ScriptedResponse::Ending::KeepOpen) {
        // The length is the sum over the pieces, however they are cut. Pieces of 6 and 4 bytes
        // announce 10, or 11 when the connection is to be dropped.
        qsizetype length = 0;
        for (const QByteArray &piece : response->pieces)
            length += piece.size();
        // A dropped connection announces more than it sends, so the client sees a cut body.
        if (response->ending == ScriptedResponse::Ending::DropConnection)
            length += 1;
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    // The client may leave during headPause, so the state is checked when this runs, not when it
    // is scheduled.
    const auto send = [socket, response, head] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(head);
        writePieces(socket, response, 0);
    };
    if (response->headPause.count() > 0)
        QTimer::singleShot(response->headPause, socket, send);
    else
        send();
}
