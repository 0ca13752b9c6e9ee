#include "mcp/MCPEventStreamReader.h"

#include "mcp/MCPError.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringDecoder>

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

bool MCPEventStreamReader::handleLine(QByteArrayView line)
{
    if (!isUtf8(line))
        throw MCPError::malformedResponse();
    const QByteArrayView trimmed = trimmedSpacesAndTabs(line);
    if (trimmed.isEmpty()) {
        dispatchEvent();
    } else if (trimmed.startsWith("data:")) {
        if (m_hasData)
            m_data += '\n';
        m_data += trimmedSpacesAndTabs(trimmed.sliced(5));
        m_hasData = true;
    }
    return !m_reply;
}

std::optional<QJsonObject> MCPEventStreamReader::finish()
{
    if (!m_reply)
        dispatchEvent();
    return m_reply;
}

void MCPEventStreamReader::dispatchEvent()
{
    if (!m_hasData)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(m_data);
    m_data.clear();
    m_hasData = false;
    if (!document.isObject())
        return;
    const QJsonValue id = document.object().value("id");
    if (id.isDouble() && id.toDouble() == double(m_requestId))
        m_reply = document.object();
}
