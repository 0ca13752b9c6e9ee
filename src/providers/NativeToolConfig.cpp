/*
 * Offers the tools of connected MCP services as function definitions under restricted names. Each
 * accepted name is also entered in a map back to its service and tool, because the replaced
 * characters and the cut make it impossible to recover them from the name.
 */
#include "providers/NativeToolConfig.h"

#include "core/TextCut.h"
#include "mcp/MCPConnectionStore.h"

#include <QJsonObject>
#include <QTextBoundaryFinder>

namespace {

// A character made of several code units, such as an emoji or a letter with a combining accent, is
// refused by its size alone.
bool isNameCharacter(QStringView character)
{
    if (character.size() != 1)
        return false;
    const QChar c = character.front();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

} // namespace

QString namespacedToolName(const QString &server, const QString &tool)
{
    const QString joined = server + QStringLiteral("__") + tool;
    QString name;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, joined);
    // toNextBoundary() returns -1 past the end, which stops the loop. "my.srv" and "get file" give
    // "my_srv__get_file".
    for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        const QStringView character = QStringView(joined).sliced(start, end - start);
        name += isNameCharacter(character) ? character.toString() : QStringLiteral("_");
    }
    // Only ASCII is left by now, so the cut cannot split a character.
    return name.left(64);
}

std::optional<NativeToolConfig> mcpNativeToolConfig(const MCPConnectionStore &store)
{
    NativeToolConfig config;
    for (const MCPServerDefinition &server : store.connectedServers()) {
        for (const MCPTool &tool : store.tools(server.id)) {
            const QString name = namespacedToolName(server.id, tool.name);
            // Different tools can meet in one name: "a.b" and "a_b" of the same service both end
            // in "a_b".
            if (config.nameMap.contains(name))
                continue;
            config.nameMap.insert(name, {server.id, tool.name});

            QJsonObject function{{"name", name}};
            if (tool.description && !tool.description->isEmpty())
                function.insert("description", TextCut::head(*tool.description, 1024));
            // A tool without a schema is described as taking an object with no listed properties.
            function.insert("parameters", tool.inputSchema.isEmpty()
                                              ? QJsonObject{{"type", "object"}, {"properties", QJsonObject()}}
                                              : tool.inputSchema);
            config.tools.append(QJsonObject{{"type", "function"}, {"function", function}});
        }
    }
    if (config.tools.isEmpty())
        return std::nullopt;
    return config;
}
