/*
 * Turns JSON-RPC replies into the client's own types. payloadFromJson() insists on a JSON object,
 * resultOf() takes out its result or throws its error, and toolsOfPage() and toolResultOf() read
 * that result. These last two are lenient: a missing or wrongly typed field is skipped or replaced
 * by a default instead of failing the reply.
 */
#include "mcp/MCPReplies.h"

#include "core/TextCut.h"
#include "mcp/MCPError.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace MCPReplies {

QJsonObject payloadFromJson(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw MCPError::malformedResponse();
    return document.object();
}

QJsonObject resultOf(const QJsonObject &payload)
{
    const QJsonValue error = payload.value("error");
    // An "error" that is null or not an object does not count as one, and the result is read.
    if (error.isObject()) {
        const QJsonValue code = error["code"];
        const QJsonValue message = error["message"];
        // A code of -32601 passes; 1.5 has no integer form, so the comparison fails and 0 is
        // reported instead.
        const bool integerCode = code.isDouble() && code.toDouble() == double(code.toInteger());
        // A blank message would leave the user and the model an error that says nothing.
        const bool saysSomething = message.isString() && !message.toString().trimmed().isEmpty();
        throw MCPError::rpcError(integerCode ? int(code.toInteger()) : 0,
                                 saysSomething ? message.toString() : QStringLiteral("Unknown MCP error"));
    }
    return payload.value("result").toObject();
}

QList<MCPTool> toolsOfPage(const QJsonObject &result)
{
    QList<MCPTool> tools;
    const QJsonValue listed = result.value("tools");
    if (!listed.isArray())
        return tools;
    for (const QJsonValue &entry : listed.toArray()) {
        if (!entry["name"].isString())
            continue;
        const QJsonValue description = entry["description"];
        // A description that is not text stays absent, distinct from an empty one, and a schema
        // that is not an object becomes an empty object.
        tools << MCPTool{entry["name"].toString(),
                         description.isString()
                             ? std::optional(TextCut::head(description.toString(), maxDescriptionCharacters))
                             : std::nullopt,
                         entry["inputSchema"].toObject()};
    }
    return tools;
}

MCPToolResult toolResultOf(const QJsonObject &result)
{
    MCPToolResult toolResult;
    toolResult.isError = result.value("isError").toBool(false);
    for (const QJsonValue &entry : result.value("content").toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonValue type = entry["type"];
        const QString typeText = type.isString() ? type.toString() : QStringLiteral("unknown");
        // Blocks that can't be shown as text keep their place under their type name; a "text"
        // block without a string in "text" ends up there too.
        if (typeText == "text" && entry["text"].isString())
            toolResult.content << MCPContentBlock::text(entry["text"].toString());
        else
            toolResult.content << MCPContentBlock::other(typeText);
    }
    return toolResult;
}

} // namespace MCPReplies
