/*
 * Builds the failures of the MCP client, pairing a readable text with a kind and, for HTTP and RPC
 * errors, the number that came with it. The constructor is private, so errors start in these
 * factories, and the two helpers put size and time limits into words.
 */
#include "mcp/MCPError.h"

namespace {

QString sizeText(qsizetype bytes)
{
    constexpr qsizetype kilobyte = 1024;
    constexpr qsizetype megabyte = 1024 * kilobyte;
    // Takes the largest unit that divides evenly, so nothing is rounded: 2097152 gives "2 MB",
    // 65536 gives "64 KB" and 1536 gives "1536 bytes".
    if (bytes % megabyte == 0)
        return QString::number(bytes / megabyte) + " MB";
    if (bytes % kilobyte == 0)
        return QString::number(bytes / kilobyte) + " KB";
    return QString::number(bytes) + " bytes";
}

QString durationText(std::chrono::milliseconds duration)
{
    const auto count = [](qint64 n, const char *unit) { return QString::number(n) + ' ' + unit + (n == 1 ? "" : "s"); };
    // Exact in the same way: 60000 gives "1 minute", 90000 gives "90 seconds" and 1500 gives "1500
    // milliseconds".
    if (duration.count() % 60000 == 0)
        return count(duration.count() / 60000, "minute");
    if (duration.count() % 1000 == 0)
        return count(duration.count() / 1000, "second");
    return count(duration.count(), "millisecond");
}

} // namespace

MCPError MCPError::httpError(int status)
{
    // Both share one text, but the status is kept because MCPConnectionStore treats only 401 as a
    // refused token.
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

MCPError MCPError::replyTooLarge(qsizetype limitBytes)
{
    return {Kind::tooLarge, "The service's reply was larger than " + sizeText(limitBytes) + ", so it was not read to its end."};
}

MCPError MCPError::toolListTooLarge(qsizetype limitBytes)
{
    return {Kind::tooLarge,
            "The service's tool list was larger than " + sizeText(limitBytes) + ", so it was not read to its end."};
}

MCPError MCPError::connectTookTooLong(std::chrono::milliseconds limit)
{
    return {Kind::tookTooLong,
            "The service did not finish answering within " + durationText(limit) + ", so connecting was stopped."};
}

MCPError MCPError::callTookTooLong(std::chrono::milliseconds limit)
{
    return {Kind::tookTooLong,
            "The service did not finish answering within " + durationText(limit) + ", so the call was stopped."};
}
