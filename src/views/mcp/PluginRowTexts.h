#pragma once

#include "mcp/MCPServerDefinition.h"

#include <QString>

// The texts of a plugin row that follow from its service and its tools.
namespace PluginRowTexts {

// "1 tool available", "3 tools available".
QString toolCountLabel(qsizetype count);
// The warning of a service that connected but listed no tools, with its own advice where it has one.
QString noToolsWarning(const MCPServerDefinition &server);
// What an open row says while an attempt runs; it depends only on how the service is signed in to.
QString connectingText(const MCPServerDefinition &server);
QString signInTitle(const MCPServerDefinition &server);
QString signInNote(const MCPServerDefinition &server);
QString manualClientIdExplanation(const MCPServerDefinition &server);
QString manualClientIdLinkTitle(const MCPServerDefinition &server);
// The tooltip of the "Create a token" link.
QString tokenLinkToolTip(const MCPServerDefinition &server);

} // namespace PluginRowTexts
