#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <optional>

class MCPConnectionStore;

// The MCP service and tool behind a native function name.
struct NativeToolTarget {
    QString server;
    QString tool;

    bool operator==(const NativeToolTarget &) const = default;
};

// The native tools offered with one OpenAI-style request.
struct NativeToolConfig {
    QJsonArray tools; // function definitions in the OpenAI form, in offer order
    // Native function name → MCP service and tool. Only MCP tools: web search and the computer tools
    // are known by their native names.
    QHash<QString, NativeToolTarget> nameMap;
};

// The native function name of an MCP tool: service id, "__", tool name; every user-perceived character
// other than an ASCII letter, digit, "_" or "-" becomes one "_"; at most 64 characters.
QString namespacedToolName(const QString &server, const QString &tool);

// The tools of the connected MCP services as native tools, services in catalogue order and tools in the
// order each service listed them; the first tool to produce a name keeps it. Absent when no connected
// service has any tool.
std::optional<NativeToolConfig> mcpNativeToolConfig(const MCPConnectionStore &store);
