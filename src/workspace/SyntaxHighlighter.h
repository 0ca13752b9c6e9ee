#pragma once

#include "workspace/SyntaxLanguage.h"
#include "workspace/SyntaxTokenizer.h"

#include <QColor>
#include <QList>
#include <QStringView>

// The colours code is drawn in: `code` for everything that is not a token, and one colour for each kind of
// token.
struct SyntaxPalette {
    QColor code;
    QColor comment;
    QColor keyword;
    QColor string;
    QColor number;

    // `code` and `comment` with the fixed keyword, string and number colours of the dark set when `isDark`,
    // of the light set otherwise.
    static SyntaxPalette designed(const QColor &code, const QColor &comment, bool isDark);
};

// A stretch of code and its colour; [start, start + length) in UTF-16 units.
struct ColoredSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    QColor color;

    bool operator==(const ColoredSpan &) const = default;
};

namespace SyntaxHighlighter {

QColor tokenColor(SyntaxTokenKind kind, const SyntaxPalette &palette);

// The coloured stretches of the code, in order: every token of the language's rule in its colour; the rest
// of the code is `palette.code`. No language, no stretches. The text itself is never changed.
QList<ColoredSpan> highlight(QStringView code, SyntaxLanguage language, const SyntaxPalette &palette);

} // namespace SyntaxHighlighter
