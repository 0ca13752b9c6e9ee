#pragma once

#include "core/UserFacingError.h"

#include <chrono>

// A failure of the MCP client; what() is the text the user and the model see.
class MCPError : public UserFacingError {
public:
    enum class Kind { httpError, rpcError, malformedResponse, notConnected, tooLarge, tookTooLong };

    static MCPError httpError(int status);
    static MCPError rpcError(int code, const QString &message);
    static MCPError malformedResponse();
    static MCPError notConnected();
    // A reply, or a tool list across its pages, that went past its size limit; the rest was not read.
    static MCPError replyTooLarge(qsizetype limitBytes);
    static MCPError toolListTooLarge(qsizetype limitBytes);
    // An answer still unfinished when its time ran out, however much kept arriving.
    static MCPError connectTookTooLong(std::chrono::milliseconds limit);
    static MCPError callTookTooLong(std::chrono::milliseconds limit);

    Kind kind() const noexcept { return m_kind; }
    // The JSON-RPC error code of an rpcError, 0 for the other kinds.
    int rpcCode() const noexcept { return m_rpcCode; }
    // The HTTP status of an httpError, 0 for the other kinds.
    int httpStatus() const noexcept { return m_httpStatus; }

private:
    MCPError(Kind kind, const QString &text, int rpcCode = 0, int httpStatus = 0)
        : UserFacingError(text), m_kind(kind), m_rpcCode(rpcCode), m_httpStatus(httpStatus)
    {
    }
    Kind m_kind;
    int m_rpcCode;
    int m_httpStatus;
};
