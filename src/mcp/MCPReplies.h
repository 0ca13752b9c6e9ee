#pragma once

#include "mcp/MCPTool.h"
#include "mcp/MCPToolResult.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// What the MCP client reads out of a service's JSON-RPC replies.
namespace MCPReplies {

// A reply sent as one JSON document; throws MCPError::malformedResponse when it is not a JSON object.
QJsonObject payloadFromJson(const QByteArray &body);

// The reply's "result" (an empty object when it has none); throws MCPError::rpcError when it carries an
// "error" object.
QJsonObject resultOf(const QJsonObject &payload);

// No real tool needs more words than this to explain itself; a longer description is cut to it.
inline constexpr qsizetype maxDescriptionCharacters = 16 * 1024;

// The tools of one tools/list page, in listed order; entries without a text "name" are passed over.
QList<MCPTool> toolsOfPage(const QJsonObject &result);

// The result of a tools/call.
MCPToolResult toolResultOf(const QJsonObject &result);

} // namespace MCPReplies
