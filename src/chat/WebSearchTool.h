#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// How models are taught to search: the native function-tool offer and the system-prompt block.
namespace WebSearchTool {

// The "web_search" function definition, ready for the "tools" array of an OpenAI-style request.
const QJsonObject &nativeDefinition();

// `moment` as the models are told it, e.g. "Sunday, March 2, 2025 at 3:04 PM PST": US English names,
// in this machine's time zone.
QString contextDate(const QDateTime &moment);

// "The current date and time is <date>." followed by the instructions for fenced "ovri:search" blocks.
QString agentInstructionBlock(const QDateTime &now);

} // namespace WebSearchTool
