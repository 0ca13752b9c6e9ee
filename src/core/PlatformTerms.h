#pragma once

#include <QString>

// Words of the interface that name another desktop platform, said the way this system says them:
// "Finder" → "Files", "Mac" → "computer", "⌘" → "Ctrl+", "Option" → "Alt", the browser "Safari" → "Firefox",
// home folders under "/Users/" → under "/home/". Every other text stays as it is.
namespace PlatformTerms {

// `text` with each such word replaced (whole words only: "Machine" and "Optional" stay).
QString localized(const QString &text);

} // namespace PlatformTerms
