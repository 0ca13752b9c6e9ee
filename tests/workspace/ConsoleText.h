#pragma once

#include "workspace/WorkspaceRunner.h"

#include <QString>

// The console as one text, each chunk prefixed by its kind's letter: $ command, o output, e error, s status.
inline QString consoleText(const WorkspaceRunner &runner)
{
    QString text;
    for (const auto &chunk : runner.chunks()) {
        switch (chunk.kind) {
        case WorkspaceRunner::ChunkKind::command: text += "[$]"; break;
        case WorkspaceRunner::ChunkKind::standardOutput: text += "[o]"; break;
        case WorkspaceRunner::ChunkKind::standardError: text += "[e]"; break;
        case WorkspaceRunner::ChunkKind::status: text += "[s]"; break;
        }
        text += chunk.text;
    }
    return text;
}
