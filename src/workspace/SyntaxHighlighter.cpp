/*
 * Turns code into coloured spans in one pass: the language picks a rule, the tokenizer cuts the
 * code by it, and each token becomes a span with a palette colour.
 */
#include "workspace/SyntaxHighlighter.h"

SyntaxPalette SyntaxPalette::designed(const QColor &code, const QColor &comment, bool isDark)
{
    return {code, comment, QColor(isDark ? 0xC678DD : 0xA626A4), QColor(isDark ? 0x98C379 : 0x50A14F),
            QColor(isDark ? 0xD19A66 : 0x986801)};
}

namespace SyntaxHighlighter {

QColor tokenColor(SyntaxTokenKind kind, const SyntaxPalette &palette)
{
    switch (kind) {
    case SyntaxTokenKind::Keyword: return palette.keyword;
    case SyntaxTokenKind::String: return palette.string;
    case SyntaxTokenKind::Number: return palette.number;
    case SyntaxTokenKind::Comment: return palette.comment;
    }
    // Reached only by a value outside the four kinds above.
    return palette.code;
}

QList<ColoredSpan> highlight(QStringView code, SyntaxLanguage language, const SyntaxPalette &palette)
{
    QList<ColoredSpan> spans;
    const SyntaxRule *rule = SyntaxLanguages::rule(language);
    if (!rule)
        return spans;
    const QList<SyntaxToken> tokens = SyntaxTokenizer::tokenize(code, *rule);
    spans.reserve(tokens.size());
    // A token's end is exclusive, so a token [4, 10) becomes a span at 4 with length 6.
    for (const SyntaxToken &token : tokens)
        spans.append({token.start, token.end - token.start, tokenColor(token.kind, palette)});
    return spans;
}

} // namespace SyntaxHighlighter
