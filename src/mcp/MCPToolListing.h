#pragma once

#include "mcp/MCPServerDefinition.h"
#include "mcp/MCPServiceListing.h"
#include "mcp/MCPTool.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The text that tells a model which MCP services are connected, how to call their tools and which tools
// exist. Tool names and descriptions come from the services: they reach the text without control
// characters. Lengths are counted in characters as the user sees them.
namespace MCPToolListing {

// Characters the listing of all services may take; the fixed texts around it come on top.
inline constexpr qsizetype listingBudget = 6000;

// A connected service with the tools it listed and their listing (built from them).
struct ListedService {
    MCPServerDefinition server;
    QList<MCPTool> tools;
    std::shared_ptr<const MCPServiceListing> listing;
};

// "(name: type (required), …)" for the first ten parameters, or "()".
QString parameterSummary(const MCPTool &tool);

// One section per listing, in the order given: short services whole, the rest of the budget shared among
// the longer ones.
QStringList fairlyBudgetedSections(const QList<const MCPServiceListing *> &listings);

// The whole instruction text for `services` (in catalogue order); absent when none of them has a tool.
std::optional<QString> instructionBlock(const QList<ListedService> &services);

} // namespace MCPToolListing
