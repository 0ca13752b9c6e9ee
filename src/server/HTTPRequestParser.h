#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// One request as the local API server read it off its connection.
struct ParsedHTTPRequest {
    QString method;                 // as sent, case kept
    QString path;                   // the request target as sent, query string included
    QHash<QString, QString> headers; // names lower-cased, values trimmed; a repeated name keeps its last value
    QByteArray body;                // exactly the announced (or, for a chunked body, the decoded) bytes

    QString header(const QString &name) const { return headers.value(name); }
    bool hasHeader(const QString &name) const { return headers.contains(name); }
};

// Reads the bytes received so far on one connection, parsed whole every time; keeps no state.
//
// A request whose header block, announced length or decoded body passes the caps is refused with its
// status instead of being read to its end, so a client cannot make the server hold unbounded data.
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
    };
    State state = State::Incomplete;
    ParsedHTTPRequest request;
    QString status; // for Refused: "431 Request Header Fields Too Large", "413 Content Too Large", "411 Length Required"
    bool headerComplete = false; // the blank line after the headers has arrived
};

Result parse(const QByteArray &bytes);

} // namespace HTTPRequestParser
