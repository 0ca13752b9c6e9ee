#pragma once

#include "mcp/MCPServerDefinition.h"
#include "mcp/MCPTool.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text that tells a model which MCP services are connected, how to call their tools and which tools
// exist. Tool names and descriptions come from the services: they reach the text without control
// characters. Lengths are counted in characters as the user sees them.
namespace MCPToolListing {

// Characters the listing of all services may take; the fixed texts around it come on top.
inline constexpr qsizetype listingBudget = 6000;

// "(name: type (required), …)" for the first ten parameters, or "()".
QString parameterSummary(const MCPTool &tool);

// The service's heading and one line per tool, in listed order, taking lines while their lengths fit
// `budget`; the tools that did not fit are named on a last line.
QString section(const MCPServerDefinition &server, const QList<MCPTool> &tools, qsizetype budget);

// One section per service, in the order given: short services whole, the rest of the budget shared
// among the longer ones.
QStringList fairlyBudgetedSections(const QList<MCPServerDefinition> &servers,
                                   const QHash<QString, QList<MCPTool>> &toolsByServer);

// The whole instruction text for `servers` (in catalogue order); absent when none of them has a tool.
std::optional<QString> instructionBlock(const QList<MCPServerDefinition> &servers,
                                        const QHash<QString, QList<MCPTool>> &toolsByServer);

} // namespace MCPToolListing
