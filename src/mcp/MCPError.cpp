#include "mcp/MCPError.h"

MCPError MCPError::httpError(int status)
{
    if (status == 401 || status == 403)
        return {Kind::httpError, "That token doesn't look valid — check it has the right scopes and try again.", 0, status};
    return {Kind::httpError,
            "The server returned an error (HTTP " + QString::number(status) + "). Try again in a moment.", 0, status};
}

MCPError MCPError::rpcError(int code, const QString &message)
{
    return {Kind::rpcError, message, code};
}

MCPError MCPError::malformedResponse()
{
    return {Kind::malformedResponse, "Got a response that didn't look like a valid MCP reply."};
}

MCPError MCPError::notConnected()
{
    return {Kind::notConnected, "Not connected yet."};
}
