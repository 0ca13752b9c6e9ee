/*
 * Gives runner tests their shared includes and a short way to build finished files.
 */
#pragma once

#include "ConsoleText.h"
#include "agent/WorkspaceFile.h"
#include "workspace/WorkspaceRunner.h"

#include "support/PrivateTempDir.h"

inline WorkspaceFile workspaceFile(const QString &path, const QString &content)
{
    return {path, std::nullopt, content, true};
}
