#pragma once

#include <QString>

namespace FileNames {

// True for a name that, joined to a folder, stays inside it: not empty, not "." or "..", and without
// "/", "\" or NUL.
bool isSingleComponent(const QString &name);

} // namespace FileNames
