#pragma once

#include <QString>

// The symbol shown beside a workspace file, chosen by its extension.
namespace WorkspaceFileIcon {

QString systemName(const QString &path);

} // namespace WorkspaceFileIcon
