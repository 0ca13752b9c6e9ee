#pragma once

#include "workspace/SyntaxLanguage.h"

#include <QList>
#include <QStringView>

enum class SyntaxTokenKind { Keyword, String, Comment, Number };

// A coloured stretch of code: [start, end) in UTF-16 units, always on character boundaries.
struct SyntaxToken {
    qsizetype start = 0;
    qsizetype end = 0;
    SyntaxTokenKind kind = SyntaxTokenKind::Keyword;

    bool operator==(const SyntaxToken &) const = default;
};

// One pass over the characters (grapheme clusters) of the code: line comments, block comments, strings
// (triple-delimited ones without escapes), numbers and keywords, in that order of precedence at each
// position. Tokens come out in increasing order and never overlap.
namespace SyntaxTokenizer {

// Scans from `from`, which must be where an earlier scan of the same text started a step (0, or the end
// of one of its tokens).
QList<SyntaxToken> tokenize(QStringView code, const SyntaxRule &rule, qsizetype from = 0);

// Where a scan of a longer text that begins with the `scannedLength` units scanned into `tokens` can pick
// up again: the end of the last token that no further text can change (or 0). Tokens past that point are
// to be scanned again.
qsizetype resumePoint(const QList<SyntaxToken> &tokens, qsizetype scannedLength);

} // namespace SyntaxTokenizer
