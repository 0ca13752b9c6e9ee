/*
 * Reduces a tool result to one string, skipping blocks that are not text; a single empty text
 * block still yields the notice.
 */
#include "mcp/MCPToolResult.h"

#include <QStringList>

QString MCPToolResult::textSummary() const
{
    QStringList texts;
    for (const MCPContentBlock &block : content) {
        if (block.kind == MCPContentBlock::Kind::text)
            texts << block.value;
    }
    const QString summary = texts.join("\n");
    return summary.isEmpty() ? QStringLiteral("(no text content returned)") : summary;
}
