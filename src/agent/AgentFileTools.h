#pragma once

#include "agent/AgentToolSession.h"
#include "agent/WorkspaceParser.h"

// The executor's steps for the workspace files themselves. A write only changes the working file set;
// edits, reads and listings each append one section.
namespace AgentFileTools {

void write(AgentToolSession &session, const WorkspaceParser::WriteEvent &event);
void edit(AgentToolSession &session, const WorkspaceParser::EditEvent &event);
void read(AgentToolSession &session, const WorkspaceParser::ReadEvent &event);
void list(AgentToolSession &session);

} // namespace AgentFileTools
