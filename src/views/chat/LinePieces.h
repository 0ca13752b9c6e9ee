#pragma once

#include <QList>
#include <QStringView>

// A long line cut into pieces of at most `length` characters, each ending after a space near its end where
// there is one, and never inside a character. Where a piece ends depends only on the text up to there, so
// a line that grows keeps its earlier pieces.
namespace LinePieces {

QList<QStringView> cut(QStringView line, qsizetype length);

} // namespace LinePieces
