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
// replies) are passed over. A small event is read as its blank line comes; a larger one is held for its
// reader to read apart, off the window's thread, so no line costs the window more than a small event.
class MCPEventStreamReader {
public:
    // Events whose data lines hold more than this are held for readHeldEvent().
    static constexpr qsizetype eventBytesReadInPassing = 64 * 1024;

    enum class Next {
        readOn,        // hand over the next line
        readHeldEvent, // a large event waits: readHeldEvent() before the next line
        done,          // the reply has been found
    };

    explicit MCPEventStreamReader(qint64 requestId) : m_requestId(requestId) {}

    // Takes one line without its line end. Throws MCPError::malformedResponse when the line is not UTF-8.
    Next handleLine(QByteArrayView line);
    // Reads the event held by the last line; true once it was the reply. May run on any one thread at a time.
    bool readHeldEvent();
    // At the end of the stream: reads an event that no blank line closed (and one still held). The reply, or
    // nothing.
    std::optional<QJsonObject> finish();

    const std::optional<QJsonObject> &reply() const { return m_reply; }

private:
    void readEvent(const QList<QByteArray> &lines);
    bool isReply(const QByteArray &data);

    qint64 m_requestId;
    QList<QByteArray> m_dataLines; // of the event in progress
    qsizetype m_dataBytes = 0;     // in m_dataLines
    QList<QByteArray> m_heldEvent;
    std::optional<QJsonObject> m_reply;
};
