/*
 * Turns a service's error answer into a short text. The input is bounded first, then a web page is
 * reduced to its words, and the result is cut to the shown length. A loss at either cut, or one
 * the caller reports, adds the closing note.
 */
#include "core/ErrorAnswerText.h"

#include "core/TextCut.h"

namespace {

const QString cutNote = QStringLiteral("\u2026 (the rest of the server's answer is left out)");

bool isWebPage(const QString &text)
{
    // Markup quoted further on than this does not make a plain answer a web page.
    const QStringView start = QStringView(text).trimmed().left(512);
    for (const QLatin1StringView mark : {QLatin1StringView("<!doctype html"), QLatin1StringView("<html"),
                                         QLatin1StringView("<head"), QLatin1StringView("<body")}) {
        if (start.contains(mark, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Where the element whose content is not text (a script, a style) that opens at `at` ends, or -1.
qsizetype endOfHiddenElement(const QString &page, qsizetype at)
{
    for (const QLatin1StringView name : {QLatin1StringView("script"), QLatin1StringView("style")}) {
        if (QStringView(page).mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype closing = page.indexOf(QLatin1StringView("</") + name, at, Qt::CaseInsensitive);
        const qsizetype end = closing < 0 ? -1 : page.indexOf(u'>', closing);
        // Without a closing tag, as when the answer was cut inside a script, the rest of the page
        // counts as hidden.
        return end < 0 ? page.size() : end + 1;
    }
    return -1;
}

QString pageWords(const QString &page)
{
    QString words;
    words.reserve(page.size());
    for (qsizetype i = 0; i < page.size();) {
        if (page[i] != u'<') {
            words += page[i++];
            continue;
        }
        qsizetype end = endOfHiddenElement(page, i);
        // A comment may hold `>` itself, so it is skipped up to its own end mark and not as a tag.
        if (end < 0 && QStringView(page).mid(i, 4) == u"<!--") {
            end = page.indexOf(QLatin1StringView("-->"), i);
            end = end < 0 ? page.size() : end + 3;
        }
        if (end < 0) {
            end = page.indexOf(u'>', i);
            end = end < 0 ? page.size() : end + 1;
        }
        // Keeps neighbouring elements apart: `<p>a</p><p>b</p>` gives "a b" once `simplified` has
        // merged the spaces.
        words += u' ';
        i = end;
    }
    words.replace(QLatin1StringView("&nbsp;"), QLatin1StringView(" "));
    words.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"));
    words.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"));
    words.replace(QLatin1StringView("&quot;"), QLatin1StringView("\""));
    words.replace(QLatin1StringView("&#39;"), QLatin1StringView("'"));
    // Comes last so that nothing is decoded twice: `&amp;lt;` ends as `&lt;`, not as `<`.
    words.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    return words.simplified();
}

} // namespace

namespace ErrorAnswerText {

QString readable(const QString &answer, bool cut)
{
    // No more is looked at than an answer read to its limit holds.
    const QString start = answer.size() > readBytes ? answer.left(readBytes) : answer;
    cut = cut || start.size() < answer.size();
    // Markup goes before the length is measured, so it uses up none of the shown characters.
    QString words = isWebPage(start) ? pageWords(start) : start;
    if (TextCut::exceeds(words, shownCharacters)) {
        words = TextCut::head(words, shownCharacters);
        cut = true;
    }
    return cut ? words + cutNote : words;
}

} // namespace ErrorAnswerText
