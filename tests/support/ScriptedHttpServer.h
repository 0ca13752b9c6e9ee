#pragma once
// A small HTTP/1.1 server on the loopback interface (ephemeral port) that plays scripted answers and
// records every request it gets. It stands in for the services the clients talk to, over plain HTTP or,
// given a TLS configuration (TestCertificateAuthority's), over HTTPS.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <memory>

class QTcpSocket;

struct ScriptedResponse {
    enum class Ending {
        Complete,       // the whole body, then the connection closes
        DropConnection, // the connection closes after the pieces, before the announced body is complete
        KeepOpen,       // after the pieces the connection stays open until the client goes
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QList<QByteArray> pieces;         // the body, written piece by piece as the client takes it
    std::chrono::milliseconds pause{}; // before every piece but the first
    std::chrono::milliseconds headPause{}; // before the response head (a slow first byte)
    bool chunkedEncoding = false;     // Transfer-Encoding: chunked instead of Content-Length
    Ending ending = Ending::Complete;

    static ScriptedResponse json(int status, const QByteArray &body);
    static ScriptedResponse text(int status, const QByteArray &body);
    // A 200 "text/event-stream" answer; with `pieceSize` > 0 the body goes out in pieces of that many bytes.
    static ScriptedResponse eventStream(const QByteArray &body, int pieceSize = 0);
    static ScriptedResponse redirect(int status, const QUrl &location);
    // A 200 answer that announces `announced` bytes, sends the first `sent` of them and then nothing more,
    // keeping the connection open: a transfer that stalls.
    static ScriptedResponse stalling(qsizetype announced, qsizetype sent);

    ScriptedResponse &withHeader(const QByteArray &name, const QByteArray &value);
    ScriptedResponse &inPieces(int pieceSize);
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path and query as they came on the request line
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QString path() const;   // percent-decoded, without the query
    QUrlQuery query() const;
    QJsonObject json() const; // the body as a JSON object (empty when it is none)
};

class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    explicit ScriptedHttpServer(QObject *parent = nullptr);
    explicit ScriptedHttpServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    // http://127.0.0.1:<port> (https:// with TLS) followed by `path`.
    QUrl url(const QString &path = QString()) const;

    // Requests for `method` and `path` get these answers in turn; the last one repeats.
    // Unscripted requests get a 404.
    void script(const QByteArray &method, const QString &path, QList<ScriptedResponse> answers);

    // New connections are refused from now on.
    void stopListening() { m_server->close(); }

    const QList<RecordedRequest> &requests() const { return m_requests; }
    // Whether requests() keeps every request; a server that answers a long session (a benchmark's) keeps none,
    // so its own memory stays flat.
    void setRecordsRequests(bool records) { m_recordsRequests = records; }
    // Connections the server still holds open (a client that went away has closed its one).
    int openConnections() const;

signals:
    void requestReceived(const RecordedRequest &request);

private:
    ScriptedHttpServer(std::unique_ptr<QTcpServer> server, QObject *parent);
    struct Connection;
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const RecordedRequest &request);
    ScriptedResponse nextAnswer(const RecordedRequest &request);

    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, QList<ScriptedResponse>> m_scripts;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
    bool m_recordsRequests = true;
};
