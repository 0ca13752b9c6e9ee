#pragma once

#include "computer/DesktopResult.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The paths that computer tools act on, and the guard that keeps every change inside the user's own areas.
namespace DesktopPaths {

// "~" expanded, "." and ".." and doubled slashes resolved, relative paths taken from the current folder, and
// every symbolic link along the way resolved (also a final link to something that does not exist).
QString normalized(const QString &path);

// The argument `name` normalised, when it is a JSON string; none otherwise (paths are never trimmed).
std::optional<QString> normalizedArgument(const QJsonObject &arguments, const QString &name);

// The normalised home folder.
QString home();

// True for paths under the home folder, under /media, /mnt or /run/media (external volumes) and under /tmp;
// never for "/" or anything under the system roots.
bool isModifiable(const QString &normalizedPath);

// None when the path may be changed; otherwise the refusal naming `action` (e.g. "moving an item").
std::optional<DesktopResult> guardModifiable(const QString &normalizedPath, const QString &action);

} // namespace DesktopPaths
