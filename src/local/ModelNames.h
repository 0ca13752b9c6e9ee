#pragma once

#include <QString>

// Names that go into addresses (model names, tags, repository ids, file paths in a repository): plain
// segments of letters, digits, ".", "_" and "-", separated by "/", none empty, "." or "..".
namespace ModelNames {

bool isSafePath(const QString &path);
// Each segment percent-encoded, joined by "/".
QString encodedPath(const QString &path);
// A model source handed to a runner on its command line: a leading "-" would be read as an option.
bool isSafeSource(const QString &source);

} // namespace ModelNames
