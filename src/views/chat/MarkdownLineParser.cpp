/*
 * Reads reply text line by line into MarkdownLine entries, either at once with parse or step by
 * step with MarkdownStreamParser. Both go through classify, which splits the text, merges blank
 * lines into spacers, gathers tables and leaves other lines to lineEntry. The stream parser
 * remembers where each entry began, so that grown text is read again from a late entry, or,
 * through readLastLineAlone, just in its last line. Helpers pass views into the text, which must
 * outlive them; strings are copied when an entry is built.
 */
#include "views/chat/MarkdownLineParser.h"

#include <algorithm>

namespace {

bool isWhitespace(QChar c)
{
    // Below 0x80 just space and tab count, so control characters stay text. Above it, space
    // separators such as the no-break space U+00A0 count too.
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'\t';
    return c.category() == QChar::Separator_Space;
}

// A mark or joiner at `at` belongs to the character before it.
bool joinsPrevious(QStringView text, qsizetype at)
{
    // `at` may lie past the end, so callers can ask about the position after their last character
    // without a check of their own.
    if (at >= text.size())
        return false;
    const QChar c = text[at];
    if (c.unicode() < 0x300) // below the combining marks
        return false;
    return c.isMark() || c == QChar(0x200D) || (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F);
}

QStringView trimmed(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // A leading space that carries a combining mark is a visible character and stays. The loop at
    // the end needs no such test: a mark there would itself be the last character and stop it.
    while (begin < end && isWhitespace(line[begin]) && !joinsPrevious(line, begin + 1))
        ++begin;
    while (end > begin && isWhitespace(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

// True when the line begins with the two-character prefix, its second character not joined by a mark.
bool startsWithPair(QStringView line, QStringView pair)
{
    return line.startsWith(pair) && !joinsPrevious(line, 1) && !joinsPrevious(line, 2);
}

// Reads the line under a possible table head, or gives nothing if it is no separator for that many
// columns. With three columns, "|:--|:-:|--:|" gives Leading, Center and Trailing. One dash per
// cell is enough, but a cell of colons alone, such as ":" or "::", leaves nothing between them and
// fails.
std::optional<QList<MarkdownTableAlignment>> separatorAlignments(QStringView trimmedLine, qsizetype columns)
{
    const QStringList cells = MarkdownLineParser::tableCells(trimmedLine);
    if (cells.size() != columns)
        return std::nullopt;
    QList<MarkdownTableAlignment> alignments;
    for (const QString &cell : cells) {
        const bool leadingColon = cell.startsWith(u':');
        QStringView rest = QStringView(cell).mid(leadingColon ? 1 : 0);
        if (rest.isEmpty())
            return std::nullopt;
        const bool trailingColon = rest.endsWith(u':');
        if (trailingColon)
            rest.chop(1);
        if (rest.isEmpty())
            return std::nullopt;
        for (const QChar c : rest) {
            if (c != u'-')
                return std::nullopt;
        }
        alignments.append(leadingColon && trailingColon ? MarkdownTableAlignment::Center
                          : trailingColon              ? MarkdownTableAlignment::Trailing
                                                       : MarkdownTableAlignment::Leading);
    }
    return alignments;
}

struct HeadingView {
    qint64 level = 0;
    QStringView text;
};

std::optional<HeadingView> headingView(QStringView trimmedLine)
{
    qsizetype hashes = 0;
    while (hashes < 6 && hashes < trimmedLine.size() && trimmedLine[hashes] == u'#')
        ++hashes;
    // Seven hashes stop the count at 6 with another hash following, so the line is no heading. A
    // lone "#" is none either, and the size test before the index keeps that case within the line.
    if (hashes == 0 || hashes == trimmedLine.size() || trimmedLine[hashes] != u' '
        || joinsPrevious(trimmedLine, hashes + 1))
        return std::nullopt;
    return HeadingView{hashes, trimmed(trimmedLine.mid(hashes + 1))};
}

struct NumberedView {
    qint64 number = 0;
    QStringView text;
};

// "12. Tea" has a run of 2, then the mark and a space, and gives 12 and "Tea". "3.14" fails
// because no space follows the point, and a number too large for 64 bits fails in toLongLong; such
// lines end up as paragraphs. Further spaces after the first stay in the text.
std::optional<NumberedView> numberedView(QStringView trimmedLine)
{
    qsizetype run = 0;
    // The run takes number characters of any script, including those stored as surrogate pairs,
    // which count as two positions.
    while (run < trimmedLine.size()) {
        const QChar c = trimmedLine[run];
        if (c.isNumber()) {
            ++run;
        } else if (c.isHighSurrogate() && run + 1 < trimmedLine.size()
                   && QChar::isNumber(QChar::surrogateToUcs4(c, trimmedLine[run + 1]))) {
            run += 2;
        } else {
            break;
        }
    }
    if (run == 0 || joinsPrevious(trimmedLine, run))
        return std::nullopt;
    bool ok = false;
    const qint64 number = trimmedLine.left(run).toLongLong(&ok);
    // Only ASCII digits spell a number here (toLongLong also takes signs and spaces, which the run lacks).
    for (const QChar c : trimmedLine.left(run)) {
        if (c < u'0' || c > u'9')
            ok = false;
    }
    if (!ok || run + 1 >= trimmedLine.size())
        return std::nullopt;
    const QChar mark = trimmedLine[run];
    if ((mark != u'.' && mark != u')') || trimmedLine[run + 1] != u' ' || joinsPrevious(trimmedLine, run + 2))
        return std::nullopt;
    return NumberedView{number, trimmedLine.mid(run + 2)};
}

// A line that is not blank and not part of a table, read alone: its entry, whose text is a view of the line.
struct LineEntry {
    MarkdownLine::Kind kind = MarkdownLine::Kind::Paragraph;
    qint64 level = 0;
    qint64 indent = 0;
    qint64 number = 0;
    QStringView text;

    // Compares everything but the text, which is what readLastLineAlone needs to tell a longer
    // line from a changed one.
    bool sameKindAs(const MarkdownLine &line) const
    {
        return kind == line.kind && level == line.level && indent == line.indent && number == line.number;
    }
    MarkdownLine toLine() const
    {
        using K = MarkdownLine::Kind;
        switch (kind) {
        case K::Rule: return MarkdownLine::rule();
        case K::Heading: return MarkdownLine::heading(level, text.toString());
        case K::Quote: return MarkdownLine::quote(text.toString());
        case K::Bullet: return MarkdownLine::bullet(indent, text.toString());
        case K::Numbered: return MarkdownLine::numbered(indent, number, text.toString());
        // lineEntry does not produce tables or spacers, so just paragraphs come here.
        default: return MarkdownLine::paragraph(text.toString());
        }
    }
};

LineEntry lineEntry(QStringView line, QStringView trimmedLine)
{
    using K = MarkdownLine::Kind;
    if (trimmedLine == u"---" || trimmedLine == u"***" || trimmedLine == u"___")
        return {K::Rule, 0, 0, 0, {}};
    if (const auto heading = headingView(trimmedLine))
        return {K::Heading, heading->level, 0, 0, heading->text};
    if (startsWithPair(trimmedLine, u"> "))
        return {K::Quote, 0, 0, 0, trimmedLine.mid(2)};
    // The indent is taken from the untrimmed line, since trimming has removed the leading spaces.
    if (startsWithPair(trimmedLine, u"- ") || startsWithPair(trimmedLine, u"* ") || startsWithPair(trimmedLine, u"\u2022 "))
        return {K::Bullet, 0, MarkdownLineParser::indentLevel(line), 0, trimmedLine.mid(2)};
    if (const auto item = numberedView(trimmedLine))
        return {K::Numbered, 0, MarkdownLineParser::indentLevel(line), item->number, item->text};
    return {K::Paragraph, 0, 0, 0, trimmedLine};
}

// Whether a line could be the separator under a table's head: only pipes, colons, dashes and whitespace.
bool mayBeTableSeparator(QStringView line)
{
    // An empty line passes as well. The test may say yes too often, which costs a fuller reading,
    // but must not miss a separator.
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u'|' || c == u':' || c == u'-' || isWhitespace(c); });
}

struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
};

// The lines of text[from, size), each ending before "\n", "\r\n" or "\r".
QList<Line> splitLines(QStringView text, qsizetype from)
{
    QList<Line> lines;
    lines.reserve(text.size() / 32 + 1);
    qsizetype start = from;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append({start, i});
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append({start, text.size()});
    return lines;
}

// Classifies lines and appends entries (with the offset of each entry's first line). A blank line adds a
// spacer after a non-spacer entry; a spacer at the very end stays in the list for the caller to drop.
void classify(QStringView text, qsizetype from, QList<MarkdownLine> &entries, QList<qsizetype> &starts)
{
    using namespace MarkdownLineParser;
    const QList<Line> lines = splitLines(text, from);
    if (entries.isEmpty()) {
        entries.reserve(lines.size());
        starts.reserve(lines.size());
    }
    const auto lineAt = [&](qsizetype i) { return text.mid(lines[i].start, lines[i].end - lines[i].start); };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lineAt(i);
        const QStringView trimmedLine = trimmed(line);
        const qsizetype start = lines[i].start;
        if (trimmedLine.isEmpty()) {
            // Looking at the last entry folds a run of blank lines into one spacer and drops blank
            // lines at the start. It also works across a restart, as `entries` may already hold
            // the kept ones.
            if (!entries.isEmpty() && entries.last().kind != MarkdownLine::Kind::Spacer) {
                entries.append(MarkdownLine::spacer());
                starts.append(start);
            }
            continue;
        }
        const auto add = [&](MarkdownLine entry) {
            entries.append(std::move(entry));
            starts.append(start);
        };
        // A table needs a pipe and at least two cells in this line and a matching separator in the
        // next. Following lines belong to it until one is blank or has no pipe.
        if (i + 1 < lines.size() && trimmedLine.contains(u'|')) {
            const QStringList headers = tableCells(trimmedLine);
            if (headers.size() >= 2) {
                if (auto alignments = separatorAlignments(trimmed(lineAt(i + 1)), headers.size())) {
                    QList<QStringList> rows;
                    qsizetype next = i + 2;
                    for (; next < lines.size(); ++next) {
                        const QStringView row = trimmed(lineAt(next));
                        if (row.isEmpty() || !row.contains(u'|'))
                            break;
                        rows.append(tableCells(row));
                    }
                    add(MarkdownLine::table(headers, *alignments, rows));
                    // The loop's own increment then moves on to the first line after the table.
                    i = next - 1;
                    continue;
                }
            }
        }
        add(lineEntry(line, trimmedLine).toLine());
    }
}

} // namespace

namespace MarkdownLineParser {

QList<MarkdownLine> parse(QStringView text)
{
    QList<MarkdownLine> entries;
    QList<qsizetype> starts;
    classify(text, 0, entries, starts);
    if (!entries.isEmpty() && entries.last().kind == MarkdownLine::Kind::Spacer)
        entries.removeLast();
    return entries;
}

std::optional<HeadingMatch> headingMatch(QStringView trimmedLine)
{
    if (const auto heading = headingView(trimmedLine))
        return HeadingMatch{heading->level, heading->text.toString()};
    return std::nullopt;
}

qint64 indentLevel(QStringView line)
{
    qint64 width = 0;
    for (const QChar c : line) {
        if (c == u' ')
            width += 1;
        else if (c == u'\t')
            width += 2;
        else
            break;
    }
    // Two spaces or one tab make a level, and an odd space is dropped: 3 spaces give 1, 8 spaces
    // would give 4 and are held at 3.
    return qMin<qint64>(width / 2, 3);
}

std::optional<NumberedMatch> numberedContent(QStringView trimmedLine)
{
    if (const auto item = numberedView(trimmedLine))
        return NumberedMatch{item->number, item->text.toString()};
    return std::nullopt;
}

// Drops one pipe at each end and keeps empty cells between pipes: "| a || b |" gives "a", "" and
// "b". Separator lines are split here too, so their cell count can be compared with the head's.
QStringList tableCells(QStringView trimmedLine)
{
    QStringView rest = trimmedLine;
    if (rest.startsWith(u'|'))
        rest = rest.mid(1);
    if (rest.endsWith(u'|'))
        rest.chop(1);
    QStringList cells;
    for (const QStringView piece : rest.split(u'|'))
        cells.append(trimmed(piece).toString());
    return cells;
}

} // namespace MarkdownLineParser

// Returns the index of the first entry that may have changed; those before it are untouched. Text
// that does not continue the old text is read from the start.
qsizetype MarkdownStreamParser::update(const QString &text)
{
    const bool grows = !m_text.isEmpty() && text.startsWith(m_text);
    m_lastEntryGrew = false;
    if (grows && readLastLineAlone(text)) {
        m_text = text;
        // The growth held no line break, so the last line still starts at m_lastLineStart and the
        // entry starts remain valid.
        return m_lines.size() - 1;
    }
    qsizetype restart = 0;
    if (grows) {
        // The last line may grow and the line before it may turn out to head a table: everything from the
        // entry that holds the second-to-last line on is read again.
        qsizetype lastLine = m_text.size();
        while (lastLine > 0 && m_text[lastLine - 1] != u'\n' && m_text[lastLine - 1] != u'\r')
            --lastLine;
        qsizetype previousLine = lastLine;
        if (previousLine > 0) {
            --previousLine;
            // "\r\n" is one break, so both characters are stepped over; stopping between them
            // would find an empty line that does not exist.
            if (previousLine > 0 && m_text[previousLine] == u'\n' && m_text[previousLine - 1] == u'\r')
                --previousLine;
            while (previousLine > 0 && m_text[previousLine - 1] != u'\n' && m_text[previousLine - 1] != u'\r')
                --previousLine;
        }
        // The second-to-last line may lie inside a table, whose entry starts at its head, so the
        // last entry that starts at or before that line is taken.
        for (qsizetype e = m_entryStarts.size() - 1; e >= 0; --e) {
            if (m_entryStarts.at(e) <= previousLine) {
                restart = m_entryStarts.at(e);
                break;
            }
        }
    }
    qsizetype kept = 0;
    while (kept < m_entryStarts.size() && m_entryStarts.at(kept) < restart)
        ++kept;
    // m_entryStarts still counts the spacer that was taken off m_lines, so it is put back before
    // both lists are cut to the same length.
    if (m_trailingSpacer)
        m_lines.append(MarkdownLine::spacer());
    m_lines.resize(kept);
    m_entryStarts.resize(kept);
    m_text = text;
    classify(m_text, restart, m_lines, m_entryStarts);
    m_trailingSpacer = !m_lines.isEmpty() && m_lines.last().kind == MarkdownLine::Kind::Spacer;
    if (m_trailingSpacer)
        m_lines.removeLast();
    m_lastLineStart = m_text.size();
    while (m_lastLineStart > restart && m_text[m_lastLineStart - 1] != u'\n' && m_text[m_lastLineStart - 1] != u'\r')
        --m_lastLineStart;
    return kept;
}

bool MarkdownStreamParser::readLastLineAlone(const QString &text)
{
    // The text grew within its last line, which is an entry of its own ...
    if (m_lines.isEmpty() || m_trailingSpacer || m_entryStarts.last() != m_lastLineStart || text.size() == m_text.size())
        return false;
    const QStringView added = QStringView(text).sliced(m_text.size());
    if (added.contains(u'\n') || added.contains(u'\r'))
        return false;
    // ... that neither joins the table above it as a row nor can turn the line above into a table's head.
    const bool tableAbove = m_lines.size() >= 2 && m_lines.at(m_lines.size() - 2).kind == MarkdownLine::Kind::Table;
    const QStringView line = QStringView(text).sliced(m_lastLineStart);
    if ((tableAbove && added.contains(u'|')) || mayBeTableSeparator(line))
        return false;
    const QStringView oldLine = QStringView(m_text).sliced(m_lastLineStart);
    const LineEntry was = lineEntry(oldLine, trimmed(oldLine));
    const LineEntry is = lineEntry(line, trimmed(line));
    MarkdownLine &last = m_lines.last();
    // Where the line keeps its kind and its text where it began, the text is only added to.
    const auto offset = [](QStringView part, QStringView whole) { return part.data() - whole.data(); };
    // The tests for empty text come before the offsets, because a rule's text is a null view whose
    // pointer lies in no line. The grown size lets the append below slice off just the new part.
    m_lastEntryGrew = is.sameKindAs(last) && !was.text.isEmpty() && !is.text.isEmpty()
                      && offset(is.text, line) == offset(was.text, oldLine) && is.text.size() >= was.text.size();
    if (m_lastEntryGrew)
        last.text.append(is.text.sliced(was.text.size()));
    else
        last = is.toLine();
    return true;
}
