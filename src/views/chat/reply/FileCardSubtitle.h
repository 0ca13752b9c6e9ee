#pragma once

#include <QString>
#include <QStringView>

// The second line of a workspace file card: its line count, "Writing… " in front while the model still
// writes the file, " · Open in workspace" behind once it is done. The fence's final line feed is not
// counted, so the card and the workspace give the same count.
namespace FileCardSubtitle {

int lineCount(QStringView code);
QString text(QStringView code, bool isStreaming);

} // namespace FileCardSubtitle
