#include "providers/HttpStream.h"

#include "core/ErrorAnswerText.h"
#include "core/QuotedAddress.h"
#include "providers/NetworkError.h"
#include "providers/NetworkSessions.h"
#include "providers/StreamLineReader.h"

#include <QCoroFuture>
#include <QNetworkReply>
#include <QtConcurrentRun>

namespace {

// Errors that Qt derives from an HTTP status whose answer arrived whole: the status says it all.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError || error == QNetworkReply::ProxyAuthenticationRequiredError
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool mayRedirect(const QUrl &from, const QUrl &to)
{
    return to.scheme() == QLatin1String("https") || (to.scheme() == QLatin1String("http") && from.scheme() == QLatin1String("http"));
}

} // namespace

QNetworkRequest keyedRequest(const QUrl &url, int timeoutSeconds)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(timeoutSeconds * 1000);
    return request;
}

HttpStream::HttpStream(QNetworkReply *reply, CancellationToken cancel) : m_reply(reply), m_cancel(std::move(cancel))
{
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_progress, &CoroutineWakeup::notify);
    QObject::connect(reply, &QNetworkReply::readyRead, &m_progress, &CoroutineWakeup::notify);
    QObject::connect(reply, &QNetworkReply::finished, &m_progress, &CoroutineWakeup::notify);
    QObject::connect(m_cancel.signal(), &CancellationSignal::cancelled, &m_progress, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

void HttpStream::keepPace(int timeoutMilliseconds, qsizetype leastBytes)
{
    if (timeoutMilliseconds <= 0 || leastBytes <= 0)
        return;
    m_pace.setInterval(timeoutMilliseconds);
    QObject::connect(&m_pace, &QTimer::timeout, &m_progress, [this, leastBytes] {
        if (!m_reply || m_reply->isFinished())
            return;
        const qint64 arrived = m_bodyBytesRead + m_reply->bytesAvailable();
        const bool tooSlow = arrived - m_bytesAtLastPaceCheck < leastBytes;
        m_bytesAtLastPaceCheck = arrived;
        // Read as a time-out, as a stall past the transfer time-out is. Later: the reader it wakes may end
        // this stream, and its timer with it, which must not happen while the timer is telling.
        if (tooSlow)
            QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    m_pace.start();
}

HttpStream::~HttpStream()
{
    if (m_reply) {
        m_reply->disconnect(&m_progress);
        // Deleting the reply drops whatever of the answer is still to come. Later, as it may be in the
        // middle of emitting the signal that led here.
        m_reply->deleteLater();
    }
}

QCoro::Task<std::unique_ptr<HttpStream>> HttpStream::open(HttpRequest request, CancellationToken cancel)
{
    if (cancel.isCancelled())
        throw NetworkError::cancelled();
    QNetworkReply *reply = NetworkSessions::send(request.request, request.method, request.body);
    // The access manager holds the body to the read buffer's size only once the transfer has begun: a request
    // that sends a body begins it in the next turn of the event loop and forgets a size set before then, and
    // its answer then piles up in memory as fast as the server sends it. So the size is set again in that turn.
    reply->setReadBufferSize(request.bufferedBodyBytes);
    QMetaObject::invokeMethod(reply, [reply, size = request.bufferedBodyBytes] { reply->setReadBufferSize(size); },
                              Qt::QueuedConnection);
    std::unique_ptr<HttpStream> stream(new HttpStream(reply, std::move(cancel)));
    while (!reply->isFinished() && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_await stream->m_progress.next();
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        stream->throwIfFailed();
        throw NetworkError(NetworkError::Kind::BadServerResponse, QStringLiteral("The server's answer is not an HTTP response."));
    }
    stream->keepPace(request.request.transferTimeout(), request.leastBytesPerTimeout);
    co_return stream;
}

QCoro::Task<std::unique_ptr<HttpStream>> HttpStream::openFollowingRedirects(HttpRequest request, CancellationToken cancel)
{
    request.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (int hop = 0;; ++hop) {
        std::unique_ptr<HttpStream> stream = co_await open(request, cancel);
        const QByteArray location = stream->header("Location");
        if (!isRedirect(stream->status()) || location.isEmpty() || hop == maxRedirects)
            co_return stream;
        const QUrl from = request.request.url();
        const QUrl to = from.resolved(QUrl::fromEncoded(location));
        if (!mayRedirect(from, to))
            co_return stream;
        request.request.setUrl(to);
    }
}

int HttpStream::status() const
{
    return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QByteArray HttpStream::header(const QByteArray &name) const
{
    return m_reply->rawHeader(name);
}

QList<QPair<QByteArray, QByteArray>> HttpStream::headers() const
{
    return m_reply->rawHeaderPairs();
}

QCoro::Task<std::optional<QByteArray>> HttpStream::readPiece()
{
    for (;;) {
        // An aborted reply (a stop, a stall past its limit) is closed, and what it still counts as waiting
        // can no longer be read: reading on would hand out nothing for ever.
        if (m_reply->isOpen() && m_reply->bytesAvailable() > 0) {
            QByteArray piece = m_reply->read(maxPieceBytes);
            m_bodyBytesRead += piece.size();
            co_return piece;
        }
        if (m_reply->isFinished() || !m_reply->isOpen()) {
            throwIfFailed();
            throwIfCutShort();
            co_return std::nullopt;
        }
        co_await m_progress.next();
    }
}

QCoro::Task<QByteArray> HttpStream::readAll(qsizetype maxBytes)
{
    QByteArray all;
    while (const auto piece = co_await readPiece()) {
        if (all.size() + piece->size() > maxBytes)
            throw NetworkError(NetworkError::Kind::BadServerResponse, QStringLiteral("The server's answer is too large."));
        all += *piece;
    }
    co_return all;
}

namespace {

// The bytes without a UTF-8 character cut off at their end.
void dropCutCharacter(QByteArray &bytes)
{
    qsizetype lead = bytes.size();
    while (lead > 0 && bytes.size() - lead < 4 && (uchar(bytes[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0 || uchar(bytes[lead - 1]) < 0xC0)
        return; // ends with a whole single-byte character, or is no UTF-8 to mend
    const uchar first = uchar(bytes[lead - 1]);
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (bytes.size() - (lead - 1) < length)
        bytes.truncate(lead - 1);
}

} // namespace

QCoro::Task<HttpStream::BodyStart> HttpStream::readErrorAnswer()
{
    BodyStart start;
    while (const auto piece = co_await readPiece()) {
        start.bytes += *piece;
        if (start.bytes.size() > ErrorAnswerText::readBytes) {
            start.bytes.truncate(ErrorAnswerText::readBytes);
            start.cut = true;
            dropCutCharacter(start.bytes);
            break;
        }
    }
    co_return start;
}

QCoro::Task<void> HttpStream::readLines(std::function<bool(QByteArrayView line)> handle)
{
    co_await readLines([&handle](QByteArrayView line) -> LineRead { return [more = handle(line)] { return more; }; },
                       StreamLineReader::maxLineBytes);
}

QCoro::Task<void> HttpStream::readLinesApart(std::function<LineRead(QByteArrayView line)> read)
{
    co_await readLines(std::move(read), linesReadInPassingBytes);
}

// The worker refers to `read` and to the line where the line reader keeps it: the caller waits for it and feeds
// the reader nothing meanwhile.
QCoro::Task<bool> HttpStream::readApart(const std::function<LineRead(QByteArrayView line)> &read, QByteArrayView line)
{
    QFuture<LineRead> reading = QtConcurrent::run([&read, line]() -> LineRead {
        try {
            return read(line);
        } catch (...) {
            return [failure = std::current_exception()]() -> bool { std::rethrow_exception(failure); };
        }
    });
    const LineRead done = co_await reading;
    if (m_cancel.isCancelled())
        throw NetworkError::cancelled();
    co_return done();
}

QCoro::Task<void> HttpStream::readLines(std::function<LineRead(QByteArrayView line)> read, qsizetype readApartAbove)
{
    StreamLineReader reader;
    std::exception_ptr failure;
    for (;;) {
        std::optional<QByteArray> piece;
        try {
            piece = co_await readPiece();
        } catch (const NetworkError &error) {
            if (error.isCancellation())
                throw;
            failure = std::current_exception(); // after the line in progress
        }
        if (!piece)
            break;
        reader.feed(std::move(*piece));
        while (const std::optional<QByteArrayView> line = reader.nextLine())
            if (!(line->size() <= readApartAbove ? read(*line)() : co_await readApart(read, *line)))
                co_return;
        if (reader.lineTooLong())
            throw NetworkError(NetworkError::Kind::BadServerResponse, QStringLiteral("The server sent a line that is too long."));
    }
    if (const auto last = reader.finish()) {
        if (last->size() <= readApartAbove)
            read(*last)();
        else
            co_await readApart(read, *last);
    }
    if (failure)
        std::rethrow_exception(failure);
}

// The network layer can take a connection closed by the server in the middle of a body for the body's end,
// even when the head announced a longer one; the announced length settles it. A compressed body is
// unpacked before it is read, so its length cannot be compared.
void HttpStream::throwIfCutShort() const
{
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!announced.isValid() || !(encoding.isEmpty() || encoding == "identity"))
        return;
    if (m_bodyBytesRead < announced.toLongLong())
        throw NetworkError(NetworkError::Kind::Transport, QStringLiteral("The connection closed before the whole answer arrived."));
}

void HttpStream::throwIfFailed() const
{
    const auto error = m_reply->error();
    if (error == QNetworkReply::NoError || (isStatusError(error) && status() != 0))
        return;
    if (m_cancel.isCancelled())
        throw NetworkError::cancelled();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw NetworkError(NetworkError::Kind::TimedOut, QStringLiteral("The request timed out."));
    throw NetworkError(NetworkError::Kind::Transport, QuotedAddress::in(m_reply->errorString(), m_reply->url()));
}
