#pragma once
// How a reply writes a tool block and how the results sent back begin.

#include "agent/AgentToolExecutor.h"

#include <QString>

namespace ToolBlockText {
inline const QString F = QStringLiteral("```");
inline const QString H = AgentToolExecutor::resultsHeader();
} // namespace ToolBlockText

using ToolBlockText::F;
using ToolBlockText::H;
