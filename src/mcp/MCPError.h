#pragma once

#include "core/UserFacingError.h"

// A failure of the MCP client; what() is the text the user and the model see.
class MCPError : public UserFacingError {
public:
    enum class Kind { httpError, rpcError, malformedResponse, notConnected };

    static MCPError httpError(int status);
    static MCPError rpcError(int code, const QString &message);
    static MCPError malformedResponse();
    static MCPError notConnected();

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
