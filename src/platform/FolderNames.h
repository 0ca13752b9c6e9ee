#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The names in a folder, read straight from the file system: every entry, hidden ones included, in no
// particular order and without looking at any entry itself, so that a folder of many thousands reads fast.
namespace FolderNames {

// None when the folder cannot be read, with the system's reason in `error`.
std::optional<QStringList> read(const QString &folder, QString &error);

} // namespace FolderNames
