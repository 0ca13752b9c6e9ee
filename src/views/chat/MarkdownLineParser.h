#pragma once

#include "views/chat/MarkdownLine.h"

#include <QList>
#include <QStringView>
#include <optional>

// Classifies reply prose line by line: headings, paragraphs, bullets, numbered items, quotes, pipe tables,
// rules, and single spacers for runs of blank lines. Inline markup stays in the texts. Lines end at "\n",
// "\r\n" or a lone "\r". Whitespace here is horizontal: spaces, tabs and the other space separators.
namespace MarkdownLineParser {

QList<MarkdownLine> parse(QStringView text);

struct HeadingMatch {
    qint64 level = 0;
    QString text;
};
struct NumberedMatch {
    qint64 number = 0;
    QString text;
};

std::optional<HeadingMatch> headingMatch(QStringView trimmedLine);
qint64 indentLevel(QStringView line);
std::optional<NumberedMatch> numberedContent(QStringView trimmedLine);
QStringList tableCells(QStringView trimmedLine);

} // namespace MarkdownLineParser

// Parses a text that grows at its end (a streamed reply) without going over the settled lines again: each
// update re-reads only from the line where the last one or two lines' entries began. `lines()` always
// equals MarkdownLineParser::parse of the whole text.
class MarkdownStreamParser {
public:
    // Returns the index of the first entry that may differ from the previous result.
    qsizetype update(const QString &text);
    const QList<MarkdownLine> &lines() const { return m_lines; }
    // Whether the last update only added to the end of the last entry's text (a line that grew).
    bool lastEntryGrew() const { return m_lastEntryGrew; }

private:
    // Where the text (which begins with the previous one) grew within a last line that stays an entry of its
    // own, that entry alone is read again, its text added to where it keeps its kind. Returns false where the
    // lines before it are read again as well.
    bool readLastLineAlone(const QString &text);

    QString m_text;
    QList<MarkdownLine> m_lines;
    // Per entry (including a trailing spacer kept aside in m_trailingSpacer): the offset of its first line.
    QList<qsizetype> m_entryStarts;
    bool m_trailingSpacer = false;
    qsizetype m_lastLineStart = 0;
    bool m_lastEntryGrew = false;
};
