#pragma once

#include "computer/DesktopTool.h"

#include <QJsonArray>
#include <QString>
#include <optional>

// How the computer tools are offered to models: as native function tools and as a system-turn text.
namespace DesktopControlTool {

// One OpenAI-style function definition per tool offered to models, in catalogue order, named "computer_" +
// the wire name.
QJsonArray nativeDefinitions();

// The tool whose native name ("computer_" + wire name) equals `name` exactly, or none.
std::optional<DesktopTool> tool(const QString &nativeName);

// The system-turn text that teaches the tools offered to models and the fenced call syntax.
QString agentInstructionBlock();

} // namespace DesktopControlTool
