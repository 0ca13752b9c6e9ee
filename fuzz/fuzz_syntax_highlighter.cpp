// Feeds arbitrary code to the scanner of every language, checking what holds for any input: no crash or
// hang, tokens in increasing order, never overlapping, never empty, inside the code and on character
// boundaries, and a scan resumed after a shorter prefix equal to a whole scan.

#include "core/GraphemeCursor.h"
#include "workspace/SyntaxHighlighter.h"
#include "FuzzPromise.h"

#include <QSet>
#include <QString>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const auto language = SyntaxLanguage(data[0] % (int(SyntaxLanguage::None) + 1));
    const QString code = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const SyntaxRule *rule = SyntaxLanguages::rule(language);
    const QList<ColoredSpan> spans =
        SyntaxHighlighter::highlight(code, language, SyntaxPalette::designed(Qt::white, Qt::gray, true));
    if (!rule) {
        require(spans.isEmpty(), "spans without a language");
        return 0;
    }
    QSet<qsizetype> boundaries{0};
    GraphemeCursor cursor(code);
    for (qsizetype at = 0; at < code.size();)
        boundaries.insert(at = cursor.next(at));

    const QList<SyntaxToken> tokens = SyntaxTokenizer::tokenize(code, *rule);
    qsizetype previousEnd = 0;
    for (const SyntaxToken &token : tokens) {
        require(token.start >= previousEnd && token.end > token.start && token.end <= code.size(), "token order");
        require(boundaries.contains(token.start) && boundaries.contains(token.end), "token inside a character");
        previousEnd = token.end;
    }
    require(spans.size() == tokens.size(), "one span per token");

    const qsizetype cut = code.size() / 2;
    QList<SyntaxToken> resumed = SyntaxTokenizer::tokenize(QStringView(code).left(cut), *rule);
    const qsizetype from = SyntaxTokenizer::resumePoint(resumed, cut);
    while (!resumed.isEmpty() && resumed.last().end > from)
        resumed.removeLast();
    resumed += SyntaxTokenizer::tokenize(code, *rule, from);
    require(resumed == tokens, "resumed scan differs");
    return 0;
}
