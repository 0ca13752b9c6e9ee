#pragma once

#include <QString>

// The file name offered when a chat is saved to a file: its title made into one file-name component
// ("/" and "\" become "-", control characters and NUL are dropped, leading dots and spaces are removed,
// at most 200 bytes in UTF-8, cut between characters), "chat" when nothing is left, then "." and the
// extension.
namespace ExportFileName {

inline constexpr qsizetype maxStemBytes = 200;

QString suggested(const QString &title, const QString &extension);

} // namespace ExportFileName
