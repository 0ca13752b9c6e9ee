#pragma once

#include "computer/DesktopResult.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The paths that computer tools act on, and the guard that keeps every change inside the user's own areas.
namespace DesktopPaths {

// "~" expanded, "." and ".." and doubled slashes resolved, relative paths taken from the current folder, and
// every symbolic link along the way resolved (also a final link to something that does not exist). A name
// that is not found as written stands for the one entry of its folder that is the same name in another
// Unicode normal form (typed composed, stored decomposed), where there is exactly one.
QString normalized(const QString &path);

// The item the path names, normalised the same way except that a final link is not followed: a link names
// the link itself, not what it leads to.
QString normalizedItself(const QString &path);

// The argument `name` normalised, when it is a JSON string; none otherwise (paths are never trimmed).
std::optional<QString> normalizedArgument(const QJsonObject &arguments, const QString &name);

// True when anything is there, also a link that points nowhere.
bool isOccupied(const QString &path);

// The normalised home folder.
QString home();

// True for paths under the home folder, under /media, /mnt or /run/media (external volumes) and under /tmp;
// never for "/" or anything under the system roots.
bool isModifiable(const QString &normalizedPath);

// None when the path may be changed; otherwise the refusal naming `action` (e.g. "moving an item").
std::optional<DesktopResult> guardModifiable(const QString &normalizedPath, const QString &action);

} // namespace DesktopPaths
