#pragma once

#include "mcp/MCPServerDefinition.h"

#include <QList>
#include <QUrl>
#include <optional>

// The fixed, ordered list of MCP services the application offers; its order is used wherever services are listed.
namespace MCPCatalog {

// Built once, on first use; twelve pasted-token rows, then four OAuth rows.
const QList<MCPServerDefinition> &available();

// The row whose id equals `id` exactly (case-sensitive, no trimming), or none.
std::optional<MCPServerDefinition> definition(const QString &id);

// GitHub's page for a new fine-grained token, filled in with Ovri's name, purpose and permissions.
QUrl githubTokenCreationURL();

} // namespace MCPCatalog
