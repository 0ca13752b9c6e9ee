#pragma once

#include "server/RequestHeadCheck.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// One request as the local API server read it off its connection.
struct ParsedHTTPRequest {
    QString method;                 // as sent, case kept
    QString path;                   // the request target as sent, query string included
    QHash<QString, QString> headers; // names lower-cased, values trimmed; a repeated name keeps its last value
    // The body, exactly the announced (or, for a chunked body, the decoded) bytes, in pieces of at most
    // bodyPieceBytes: held in one block, a body of many megabytes would be copied whole each time the block
    // grew, on the thread that reads the connection.
    QList<QByteArray> bodyPieces;

    QString header(const QString &name) const { return headers.value(name); }
    bool hasHeader(const QString &name) const { return headers.contains(name); }
    // The body in one block: a copy of all of it, best made off the window's thread for a large body.
    QByteArray body() const;

    static constexpr qsizetype bodyPieceBytes = 64 * 1024;
};

// Reads one request off a connection. The caps refuse a request whose header block, announced length or
// decoded body passes them with its status instead of reading it to its end, so a client cannot make the
// server hold unbounded data.
namespace HTTPRequestParser {

constexpr qsizetype maxHeaderBytes = 64 * 1024;
constexpr qint64 maxBodyBytes = 32 * 1024 * 1024;
// A chunked body as sent, its size lines and their extensions included: tiny chunks with long size lines would
// otherwise let a client make the server hold many times the body's cap.
constexpr qint64 maxChunkedBodyBytes = 2 * maxBodyBytes;

struct Result {
    enum class State {
        Incomplete,    // more bytes are needed
        Complete,      // `request` holds the request
        Refused,       // answer `status` and close; read no further
        NotHTTP,       // another protocol (a TLS hello): close at once, without an answer it could not read
    };
    State state = State::Incomplete;
    ParsedHTTPRequest request;
    // For Refused: "400 Bad Request" (a header block that can never be read, a broken chunk), "431 Request Header
    // Fields Too Large", "413 Content Too Large", "411 Length Required"
    QString status;
    bool headerComplete = false; // the blank line after the headers has arrived
};

// The request in `bytes`, read at once.
Result parse(const QByteArray &bytes);

} // namespace HTTPRequestParser

// Reads one request from the bytes of a connection as they arrive. Every byte is looked at once and a chunked
// body is decoded as it comes, so reading a large body costs the same whatever pieces it arrives in; the
// outcome does not depend on the pieces either.
class HTTPRequestReader {
public:
    using Result = HTTPRequestParser::Result;

    // Takes the next bytes; those after a complete or refused request are left alone.
    void feed(QByteArrayView bytes);
    const Result &result() const { return m_result; }
    // The request once complete, moved out.
    ParsedHTTPRequest takeRequest() { return std::move(m_result.request); }
    // What the reader holds: the header block, the body so far and any unfinished line of a chunked body.
    qint64 heldBytes() const { return m_head.size() + m_bodyBytes + m_line.size(); }

private:
    enum class Phase { head, lengthBody, chunkSize, chunkData, chunkDataEnd, trailers, done };

    void feedHead(QByteArrayView bytes);
    void startBody();
    void feedBody(QByteArrayView bytes);
    void appendToBody(QByteArrayView bytes);
    // Each takes what it needs from the front of `bytes`.
    void readSizedBody(QByteArrayView &bytes);
    void readChunkSizeLine(QByteArrayView &bytes);
    void readChunkData(QByteArrayView &bytes);
    void readChunkDataEnd(QByteArrayView &bytes);
    void readTrailers(QByteArrayView &bytes);
    void refuse(const char *status);
    void dropAsNotHTTP();
    // Ends reading without a request; what was held is let go.
    void endUnread(Result::State state, const QString &status);
    void complete();

    Phase m_phase = Phase::head;
    Result m_result;
    QByteArray m_head;
    RequestHeadCheck m_headCheck;
    QByteArray m_line; // an unfinished chunk size line, chunk end or trailer line
    qint64 m_bodyBytes = 0;
    qint64 m_remaining = 0; // of the sized body or of the current chunk
    qint64 m_chunkedBytes = 0; // of the chunked body as sent
    qint64 m_trailerBytes = 0;
};
