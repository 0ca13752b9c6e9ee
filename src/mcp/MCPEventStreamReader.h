#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <optional>

// Reads the lines of an event-stream reply, as they arrive, until the JSON-RPC reply with the request's id
// comes. The "data:" lines of one event are joined by line feeds before the event is read as JSON; when they
// do not make the reply together, each is read on its own (servers that send one message per line without
// blank lines between them). Messages that are not JSON objects or carry another id (notifications, other
// replies) are passed over.
class MCPEventStreamReader {
public:
    explicit MCPEventStreamReader(qint64 requestId) : m_requestId(requestId) {}

    // Takes one line without its line end; false once the reply has been found (nothing more is needed).
    // Throws MCPError::malformedResponse when the line is not UTF-8.
    bool handleLine(QByteArrayView line);
    // At the end of the stream: reads an event that no blank line closed. The reply, or nothing.
    std::optional<QJsonObject> finish();

    const std::optional<QJsonObject> &reply() const { return m_reply; }

private:
    void dispatchEvent();
    bool isReply(const QByteArray &data);

    qint64 m_requestId;
    QList<QByteArray> m_dataLines; // of the event in progress
    std::optional<QJsonObject> m_reply;
};
