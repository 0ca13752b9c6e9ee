#include "app/Graphemes.h"

#include <QStringView>
#include <QTextBoundaryFinder>

namespace {

// A position with a character boundary whatever precedes it: right after a line feed, or between two ASCII
// characters other than CR LF. Boundaries after such a position never depend on the text before it, so a
// window of the text that starts there finds the same boundaries as the whole text.
bool isCertainBoundary(QStringView text, qsizetype position)
{
    if (position <= 0 || position >= text.size())
        return true;
    const QChar before = text[position - 1];
    const QChar at = text[position];
    if (before == u'\n')
        return true;
    return before.unicode() < 0x80 && at.unicode() < 0x80 && !(before == u'\r' && at == u'\n');
}

// Start of a window of at least `minimum` UTF-16 units before the end, moved back to a certain boundary.
qsizetype windowStart(QStringView text, qsizetype minimum)
{
    qsizetype start = text.size() - minimum;
    if (start <= 0)
        return 0;
    while (start > 0 && !isCertainBoundary(text, start))
        --start;
    return start;
}

// Position of the n-th boundary after the start of `text`, or -1 when the text has no more than n characters.
qsizetype nthBoundaryFromStart(QStringView text, qsizetype n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype position = 0;
    for (qsizetype i = 0; i < n; ++i) {
        position = finder.toNextBoundary();
        if (position < 0 || position >= text.size())
            return -1;
    }
    return position;
}

// Position of the n-th boundary before the end of `text`, or -1 when the window holds no more than n characters.
qsizetype nthBoundaryFromEnd(QStringView text, qsizetype n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    finder.toEnd();
    qsizetype position = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        position = finder.toPreviousBoundary();
        if (position <= 0)
            return -1;
    }
    return position;
}

} // namespace

qsizetype Graphemes::count(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() > 0)
        ++characters;
    return characters;
}

QString Graphemes::prefix(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    // A character is rarely more than a few units long; widen the window until it holds n + 1 characters.
    for (qsizetype window = 2 * n + 16;; window *= 2) {
        // Boundaries inside a prefix never depend on what follows its last character, so any cut will do
        // as long as the n-th boundary lies strictly before the cut.
        const QStringView view = QStringView(text).left(std::min(window, text.size()));
        const qsizetype cut = nthBoundaryFromStart(view, n);
        if (cut >= 0)
            return text.left(cut);
        if (view.size() == text.size())
            return text;
    }
}

QString Graphemes::suffix(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    for (qsizetype window = 2 * n + 16;; window *= 2) {
        const qsizetype start = windowStart(text, window);
        const qsizetype cut = nthBoundaryFromEnd(QStringView(text).mid(start), n);
        if (cut >= 0)
            return text.mid(start + cut);
        if (start == 0)
            return text;
    }
}

bool Graphemes::isLongerThan(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return false;
    return prefix(text, n).size() < text.size();
}
