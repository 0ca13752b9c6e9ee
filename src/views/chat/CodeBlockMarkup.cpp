/*
 * Writes code as light markup by walking the coloured spans from left to right, escaping the text
 * between them as well as inside them. Before that, each character is checked, and a single
 * unsuitable one makes the whole result empty. Line ends are made "\n" first, so a "\r" does not
 * count as unsuitable.
 */
#include "views/chat/CodeBlockMarkup.h"

#include "views/chat/CodeBlockDocument.h"
#include "views/controls/ThemePalette.h"
#include "workspace/SyntaxHighlighter.h"

#include <algorithm>

namespace {

bool drawsAlikeInStyledText(QChar c)
{
    // These must be let through first: all three count as spaces, and the line feed also as a
    // control character, so the next test would refuse them.
    if (c == u'\n' || c == u' ' || c == QChar::Nbsp)
        return true;
    if (c.isSpace() || c.category() == QChar::Other_Control)
        return false;
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
        return false;
    default:
        return true;
    }
}

// The lighter markup folds runs of spaces, and spaces at a line's start, into nothing or one: each is
// written as an entity, which it keeps.
void appendEscaped(QStringView text, QString &markup)
{
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': markup += QLatin1String("&amp;"); break;
        case u'<': markup += QLatin1String("&lt;"); break;
        case u'>': markup += QLatin1String("&gt;"); break;
        case u' ':
        case QChar::Nbsp: markup += QLatin1String("&nbsp;"); break;
        case u'\n': markup += QLatin1String("<br>"); break;
        default: markup += c;
        }
    }
}

} // namespace

QString CodeBlockMarkup::plainText(const QString &code) const
{
    return CodeBlockDocument::withLineFeeds(code);
}

QString CodeBlockMarkup::styledText(const QString &code, const QString &language, ThemePalette *palette) const
{
    const QString shown = plainText(code);
    if (!palette || !std::all_of(shown.cbegin(), shown.cend(), drawsAlikeInStyledText))
        return {};
    QString markup;
    // A first guess at the length to save regrowing, not a limit.
    markup.reserve(shown.size() * 2);
    qsizetype at = 0;
    // The spans must be in order and must not overlap, or the gap before one would have a negative
    // length. For "int x" with one span over "int", the gap is empty, the span is wrapped in its
    // colour and `at` becomes 3.
    for (const ColoredSpan &span : SyntaxHighlighter::highlight(shown, SyntaxLanguages::detect(language), palette->syntaxColors())) {
        appendEscaped(QStringView(shown).sliced(at, span.start - at), markup);
        markup += QLatin1String("<font color=\"") + span.color.name() + QLatin1String("\">");
        appendEscaped(QStringView(shown).sliced(span.start, span.length), markup);
        markup += QLatin1String("</font>");
        at = span.start + span.length;
    }
    // What follows the last span, " x" in that example, or the whole text when there are no spans.
    appendEscaped(QStringView(shown).sliced(at), markup);
    return markup;
}
