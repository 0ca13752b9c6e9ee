#pragma once

#include "mcp/MCPServerDefinition.h"

#include <QList>
#include <optional>

// The fixed, ordered list of MCP services the application offers; its order is used wherever services are listed.
namespace MCPCatalog {

const QList<MCPServerDefinition> &available();

// The row whose id equals `id` exactly (case-sensitive, no trimming), or none.
std::optional<MCPServerDefinition> definition(const QString &id);

} // namespace MCPCatalog
