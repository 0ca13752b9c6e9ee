#pragma once

#include "computer/DesktopResult.h"

#include <QJsonObject>
#include <QString>

// The computer tools that look at and change the file system. Every path is normalised first; every change
// passes the path guard; nothing is ever deleted for good (trashing moves the item into the user's Trash).
namespace DesktopFileTools {

inline constexpr int listedEntryLimit = 500;

DesktopResult listDirectory(const QJsonObject &arguments);
DesktopResult moveItem(const QJsonObject &arguments);
DesktopResult createFolder(const QJsonObject &arguments);
DesktopResult trashItem(const QJsonObject &arguments);

// A byte count as "512 B", "1.0 KB", "1.5 MB" … "TB".
QString byteString(qint64 bytes);

} // namespace DesktopFileTools
