/*
 * Rewrites a text by running a fixed table of patterns over it, each on the result of the one
 * before.
 */
#include "core/PlatformTerms.h"

#include <QList>
#include <QRegularExpression>

namespace {
struct Term {
    QRegularExpression pattern;
    QString replacement;
};

// Key glyphs stand before the key they modify ("⌘⇧K"), so each becomes a prefix ending in "+".
const QList<Term> &terms()
{
    // "/Users/" matches only at the start or after white space or "(", and "\\1" puts that
    // character back.
    static const QList<Term> table{
        {QRegularExpression(QStringLiteral("\\bFinder\\b")), QStringLiteral("Files")},
        {QRegularExpression(QStringLiteral("\\bMac\\b")), QStringLiteral("computer")},
        {QRegularExpression(QStringLiteral("\\bOption\\b")), QStringLiteral("Alt")},
        {QRegularExpression(QStringLiteral("\\bSafari\\b")), QStringLiteral("Firefox")},
        {QRegularExpression(QStringLiteral("(^|[\\s(])/Users/")), QStringLiteral("\\1/home/")},
        {QRegularExpression(QStringLiteral("⌘")), QStringLiteral("Ctrl+")},
        {QRegularExpression(QStringLiteral("⌥")), QStringLiteral("Alt+")},
        {QRegularExpression(QStringLiteral("⇧")), QStringLiteral("Shift+")},
    };
    return table;
}
} // namespace

QString PlatformTerms::localized(const QString &text)
{
    QString result = text;
    // "⌘⇧K" first becomes "Ctrl+⇧K" and then, by the last entry, "Ctrl+Shift+K".
    for (const Term &term : terms())
        result.replace(term.pattern, term.replacement);
    return result;
}
