/*
 * Finds one JSON-RPC reply in a stream of event lines. handleLine gathers data lines until a blank
 * one closes the event, which is parsed at once or set aside for readHeldEvent; finish tries what
 * is left at the end.
 */
#include "mcp/MCPEventStreamReader.h"

#include "mcp/MCPError.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringDecoder>
#include <utility>

namespace {

QByteArrayView trimmedSpacesAndTabs(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

MCPEventStreamReader::Next MCPEventStreamReader::handleLine(QByteArrayView line)
{
    if (!isUtf8(line))
        throw MCPError::malformedResponse();
    const QByteArrayView trimmed = trimmedSpacesAndTabs(line);
    if (trimmed.isEmpty()) {
        // Emptied before the event is read, so the next one starts from nothing.
        const QList<QByteArray> lines = std::exchange(m_dataLines, {});
        // The count leaves out the joining line feeds; exactly 65536 bytes are still read at once.
        if (std::exchange(m_dataBytes, 0) > eventBytesReadInPassing) {
            m_heldEvent = lines;
            return Next::readHeldEvent;
        }
        readEvent(lines);
    } else if (trimmed.startsWith("data:")) {
        // Drops the five characters of the field name, so "data: {}" leaves "{}". Lines with other
        // fields are ignored.
        m_dataLines << trimmedSpacesAndTabs(trimmed.sliced(5)).toByteArray();
        m_dataBytes += m_dataLines.constLast().size();
    }
    return m_reply ? Next::done : Next::readOn;
}

bool MCPEventStreamReader::readHeldEvent()
{
    readEvent(std::exchange(m_heldEvent, {}));
    return m_reply.has_value();
}

std::optional<QJsonObject> MCPEventStreamReader::finish()
{
    // The held event came before the unclosed one, so it is read first.
    if (!m_reply)
        readEvent(std::exchange(m_heldEvent, {}));
    if (!m_reply)
        readEvent(std::exchange(m_dataLines, {}));
    return m_reply;
}

void MCPEventStreamReader::readEvent(const QList<QByteArray> &lines)
{
    // A single line joined is the line itself, so there is nothing further to try.
    if (lines.isEmpty() || isReply(lines.join('\n')) || lines.size() == 1)
        return;
    for (const QByteArray &line : lines) {
        if (isReply(line))
            return;
    }
}

bool MCPEventStreamReader::isReply(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return false;
    const QJsonValue id = document.object().value("id");
    // An id sent as a string does not match, even with the same digits.
    if (!id.isDouble() || id.toDouble() != double(m_requestId))
        return false;
    m_reply = document.object();
    return true;
}
