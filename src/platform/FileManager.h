#pragma once

#include <QString>

// The desktop's file manager.
namespace FileManager {

// Shows the file manager with `path` selected in its parent folder; when no file manager answers that
// request, opens the parent folder instead. Returns at once.
void reveal(const QString &path);

} // namespace FileManager
