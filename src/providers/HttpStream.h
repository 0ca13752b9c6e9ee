#pragma once

#include "core/CancellationToken.h"
#include "providers/CoroutineWakeup.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

// A complete request: address, headers and time-out live in `request`.
struct HttpRequest {
    QNetworkRequest request;
    QByteArray method = "GET";
    QByteArray body;
    // Of the answer's body, no more than this waits to be read: a server that sends faster than the body
    // is read waits for it. A body that is written out as it comes does well with much less.
    qsizetype bufferedBodyBytes = 1024 * 1024;
    // Fewer body bytes than this in a stretch of the request's transfer time-out fail the exchange as a
    // time-out, as silence does: an answer that drips is bounded like one that says nothing. 0: only
    // silence counts.
    qsizetype leastBytesPerTimeout = 0;
};

// A request that carries a key or token: it never follows a redirect to another origin, and a
// transfer that stalls for `timeoutSeconds` fails.
QNetworkRequest keyedRequest(const QUrl &url, int timeoutSeconds);

// One HTTP exchange whose response head has arrived and whose body is read piece by piece as it comes.
// Every failure below HTTP is thrown as NetworkError; any HTTP status is a normal answer.
class HttpStream {
public:
    // Sends through the process-wide network sessions (see NetworkSessions) and waits for the response head.
    // Cancelling `cancel` aborts the exchange at once, whether it waits for the head or for the body.
    static QCoro::Task<std::unique_ptr<HttpStream>> open(HttpRequest request, CancellationToken cancel = {});

    // As open(), following redirects (301, 302, 303, 307, 308 with a Location) itself: the same request goes
    // to the new address, at most maxRedirects times, and never from https down to plain http nor to another
    // scheme. A redirect that is not followed is the answer. Its headers go along to every address, so it
    // is for requests that carry no key or token.
    static constexpr int maxRedirects = 10;
    static QCoro::Task<std::unique_ptr<HttpStream>> openFollowingRedirects(HttpRequest request, CancellationToken cancel = {});

    ~HttpStream();
    HttpStream(const HttpStream &) = delete;
    HttpStream &operator=(const HttpStream &) = delete;

    int status() const;
    // The value of a response header (case-insensitive name); empty when absent.
    QByteArray header(const QByteArray &name) const;
    QList<QPair<QByteArray, QByteArray>> headers() const;

    // The next piece of the body, at most maxPieceBytes, or nothing once the body is complete. Bytes that
    // arrived before a failure are handed out before the failure is thrown.
    static constexpr qsizetype maxPieceBytes = 64 * 1024;
    QCoro::Task<std::optional<QByteArray>> readPiece();

    // The whole body. A body larger than `maxBytes` is not read to its end: NetworkError (a bad server
    // response), so a server that never ends its answer cannot fill the memory.
    static constexpr qsizetype maxBodyBytes = 128 * 1024 * 1024;
    QCoro::Task<QByteArray> readAll(qsizetype maxBytes = maxBodyBytes);

    // The beginning of an error answer's body: at most ErrorAnswerText::readBytes, ending with a whole UTF-8
    // character, the rest left unread; `cut` tells that the body went on past it.
    struct BodyStart {
        QByteArray bytes;
        bool cut = false;
    };
    QCoro::Task<BodyStart> readErrorAnswer();

    // Hands every line of the body to `handle` as it arrives, as its bytes without the line end (LF,
    // CR LF or CR end a line; the view is valid during the call), until the body ends or `handle`
    // returns false. When the body breaks off, the line in progress is handed over before the failure
    // is thrown, unless the exchange was cancelled. A line longer than StreamLineReader::maxLineBytes
    // ends the read with NetworkError (a bad server response) after the lines before it.
    QCoro::Task<void> readLines(std::function<bool(QByteArrayView line)> handle);

    // What is left to do with a line once it has been read, on the thread that reads the stream: false ends
    // the read.
    using LineRead = std::function<bool()>;
    // Lines longer than this are read apart by readLinesApart().
    static constexpr qsizetype linesReadInPassingBytes = 64 * 1024;
    // As readLines(), for lines whose reading costs time in proportion to their length: `read` reads a line
    // and returns what is then done with it here. A line longer than linesReadInPassingBytes is read on a
    // worker thread while the stream waits for it, so that no line holds up this thread longer than a short
    // one; the lines after it are read once it has been. `read` is called for one line at a time, in order,
    // and must touch nothing that this thread uses meanwhile; what it throws is thrown here. A line read apart
    // after the exchange was cancelled ends the read as cancelled, with nothing done with it.
    QCoro::Task<void> readLinesApart(std::function<LineRead(QByteArrayView line)> read);

private:
    HttpStream(QNetworkReply *reply, CancellationToken cancel);
    // Checks, every transfer time-out, that the body brought at least `leastBytes` since the last check.
    void keepPace(int timeoutMilliseconds, qsizetype leastBytes);
    void throwIfFailed() const;
    void throwIfCutShort() const;
    QCoro::Task<void> readLines(std::function<LineRead(QByteArrayView line)> read, qsizetype readApartAbove);
    QCoro::Task<bool> readApart(const std::function<LineRead(QByteArrayView line)> &read, QByteArrayView line);

    QPointer<QNetworkReply> m_reply;
    CancellationToken m_cancel;
    CoroutineWakeup m_progress; // head, body bytes or the end arrived
    qint64 m_bodyBytesRead = 0;
    QTimer m_pace;
    qint64 m_bytesAtLastPaceCheck = 0;
};
