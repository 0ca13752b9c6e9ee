/*
 * Reads one JSON-RPC reply from an HTTP response, either as a whole JSON document or out of an
 * event stream. Both ways fetch their bytes through nextPiece(), which charges them to the shared
 * allowance before they are used. A document is gathered and then parsed on a worker; a stream is
 * parsed piece by piece, with only held events and its end given to a worker. The coroutine awaits
 * each worker before it touches the parse state again, so that state needs no lock.
 */
#include "mcp/MCPReplyReading.h"

#include "mcp/MCPEventStreamReader.h"
#include "mcp/MCPReplies.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"
#include "providers/StreamLineReader.h"

#include <QCoroFuture>
#include <QtConcurrentRun>
#include <memory>

namespace {

void spend(MCPReadAllowance &allowance, qsizetype bytes)
{
    // Checked before subtracting, so a refused piece leaves the count as it was and it can't go
    // below zero: with 10 bytes left, 10 are accepted and 11 throw.
    if (bytes > allowance.bytesLeft)
        throw allowance.whenTooLarge;
    allowance.bytesLeft -= bytes;
}

QCoro::Task<std::optional<QByteArray>> nextPiece(HttpStream &reply, MCPReadAllowance &allowance)
{
    QCoro::Task<std::optional<QByteArray>> reading = reply.readPiece();
    std::optional<QByteArray> piece = co_await std::move(reading);
    if (piece)
        spend(allowance, piece->size());
    co_return piece;
}

QCoro::Task<QJsonObject> readJsonPayload(HttpStream &reply, MCPReadAllowance &allowance)
{
    QByteArray body;
    for (;;) {
        QCoro::Task<std::optional<QByteArray>> reading = nextPiece(reply, allowance);
        const std::optional<QByteArray> piece = co_await std::move(reading);
        if (!piece)
            break;
        body += *piece;
    }
    // The worker owns the bytes, so it doesn't depend on this coroutine's frame. A parse failure
    // comes back as nullopt and is thrown anew on the awaiting side.
    QFuture<std::optional<QJsonObject>> parsing = QtConcurrent::run([body = std::move(body)]() -> std::optional<QJsonObject> {
        try {
            return MCPReplies::payloadFromJson(body);
        } catch (const MCPError &) {
            return std::nullopt;
        }
    });
    const std::optional<QJsonObject> payload = co_await parsing;
    if (!payload)
        throw MCPError::malformedResponse();
    co_return *payload;
}

// An event stream cut into lines and read for the reply, one piece at a time. A large event is left for
// readHeldEvent(), which the reader runs off the window's thread.
class EventStreamParse {
public:
    // After eventHeld the caller must run readHeldEvent() and, unless that found the reply, go on
    // with readLines(). The last two values are failures the caller turns into exceptions.
    enum class Outcome { readOn, eventHeld, found, notUtf8, lineTooLong };

    explicit EventStreamParse(qint64 requestId) : m_events(requestId) {}

    Outcome take(QByteArray piece)
    {
        m_lines.feed(std::move(piece));
        return readLines();
    }

    // The lines of the piece still unread, after a held event.
    Outcome readLines()
    {
        try {
            while (const std::optional<QByteArrayView> line = m_lines.nextLine()) {
                switch (m_events.handleLine(*line)) {
                case MCPEventStreamReader::Next::readOn:
                    continue;
                case MCPEventStreamReader::Next::readHeldEvent:
                    // Leaves the loop with the piece's later lines still unread in m_lines;
                    // readLines() picks them up from there.
                    return Outcome::eventHeld;
                case MCPEventStreamReader::Next::done:
                    return Outcome::found;
                }
            }
            // nextLine() yields nothing both when it needs more bytes and when a line is too long,
            // so the two are told apart here.
            return m_lines.lineTooLong() ? Outcome::lineTooLong : Outcome::readOn;
        } catch (const MCPError &) {
            return Outcome::notUtf8;
        }
    }

    bool readHeldEvent() { return m_events.readHeldEvent(); }

    std::optional<QJsonObject> finish()
    {
        try {
            // A stream may end without a final line break; that last line has to be handled before
            // the events are closed.
            if (const std::optional<QByteArray> last = m_lines.finish())
                m_events.handleLine(*last);
            return m_events.finish();
        } catch (const MCPError &) {
            return std::nullopt;
        }
    }

    const std::optional<QJsonObject> &reply() const { return m_events.reply(); }

private:
    StreamLineReader m_lines;
    MCPEventStreamReader m_events;
};

QCoro::Task<QJsonObject> readEventStreamPayload(HttpStream &reply, qint64 requestId, MCPReadAllowance &allowance)
{
    // Shared with the worker that reads a held event or the stream's end, which outlives this frame when the
    // read is dropped meanwhile.
    const auto parse = std::make_shared<EventStreamParse>(requestId);
    for (;;) {
        QCoro::Task<std::optional<QByteArray>> reading = nextPiece(reply, allowance);
        std::optional<QByteArray> piece = co_await std::move(reading);
        if (!piece)
            break;
        EventStreamParse::Outcome outcome = parse->take(std::move(*piece));
        // One piece can hold several large events, so this repeats: with two of them the outcomes
        // run eventHeld, eventHeld, then readOn if neither is the reply.
        while (outcome == EventStreamParse::Outcome::eventHeld) {
            QFuture<bool> readingEvent = QtConcurrent::run([parse] { return parse->readHeldEvent(); });
            const bool found = co_await readingEvent;
            outcome = found ? EventStreamParse::Outcome::found : parse->readLines();
        }
        switch (outcome) {
        case EventStreamParse::Outcome::readOn:
        // The loop above has already used up eventHeld; it is listed to complete the switch.
        // `continue` fetches the next piece.
        case EventStreamParse::Outcome::eventHeld:
            continue;
        case EventStreamParse::Outcome::found:
            co_return *parse->reply();
        case EventStreamParse::Outcome::notUtf8:
            throw MCPError::malformedResponse();
        case EventStreamParse::Outcome::lineTooLong:
            throw NetworkError(NetworkError::Kind::BadServerResponse, QStringLiteral("The server sent a line that is too long."));
        }
    }
    // The stream ended before a reply was found, but its unfinished last event may still hold it.
    QFuture<std::optional<QJsonObject>> finishing = QtConcurrent::run([parse] { return parse->finish(); });
    const std::optional<QJsonObject> payload = co_await finishing;
    if (!payload)
        throw MCPError::malformedResponse();
    co_return *payload;
}

} // namespace

namespace MCPReplyReading {

QCoro::Task<QJsonObject> readPayload(HttpStream &reply, qint64 requestId, MCPReadAllowance &allowance)
{
    // Searched for rather than compared, because the header may carry parameters such as ";
    // charset=utf-8". The returned task refers to `reply` and `allowance`, so both must outlive
    // it.
    if (reply.header("Content-Type").contains("text/event-stream"))
        return readEventStreamPayload(reply, requestId, allowance);
    return readJsonPayload(reply, allowance);
}

} // namespace MCPReplyReading
