#pragma once

#include "mcp/MCPError.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QJsonObject>

class HttpStream;

// What one operation of the client may still take from its service, shared by all its requests: the bytes
// of their replies and the time until its deadline, with the error each one ends in when it runs out.
struct MCPReadAllowance {
    qsizetype bytesLeft;
    QDeadlineTimer deadline;
    MCPError whenTooLarge;
    MCPError whenTooSlow;
};

namespace MCPReplyReading {

// Reads the JSON-RPC reply with `requestId` out of a response, as one JSON document or from an event stream
// as it arrives, taking every byte read off `allowance`: past its bytes, its too-large error is thrown and
// nothing more is read. An event stream is cut into lines as it comes; a JSON document is parsed off the
// window's thread.
QCoro::Task<QJsonObject> readPayload(HttpStream &reply, qint64 requestId, MCPReadAllowance &allowance);

} // namespace MCPReplyReading
