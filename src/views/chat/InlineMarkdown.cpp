#include "views/chat/InlineMarkdown.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// A stretch of the line's text, in reading order: a view of the line, of a decoded character reference or
// of a code span's content. Markup that matched is taken out of the stretches that held it (they shrink
// or empty); what did not match stays in them as text.
struct Piece {
    QStringView text;
    qsizetype spans = -1; // the last-made span that begins at this piece
    bool code = false;
    bool grows = false;   // plain text of the line that the text right after it may join
};

// A look over the pieces [first, last): emphasis, strong or struck text, a link or a picture. Spans nest:
// one made later holds or misses each made before it, never sits inside one.
struct Span {
    enum Kind { Emphasis, Strong, Strikethrough, Link, Image };
    Kind kind = Emphasis;
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype address = -1;         // a link's, in the parser's list of addresses
    qsizetype previousAtFirst = -1; // the span made before it that begins at the same piece
};

// A run of "*", "_" or "~" that may open or close emphasis; those still open are linked in a list. What is
// left of the run is its piece's text.
struct Delimiter {
    qsizetype piece = 0;
    qsizetype previous = -1;
    qsizetype next = -1;
    char16_t ch = 0;
    quint8 originalLengthMod3 = 0;
    bool canOpen = false;
    bool canClose = false;
};

struct Bracket {
    qsizetype piece = 0;
    bool image = false;
    qsizetype delimiterBottom = 0; // delimiters from this index on came after the bracket
};

char32_t codePointBefore(QStringView text, qsizetype at)
{
    if (at <= 0)
        return u'\n';
    const QChar c = text[at - 1];
    if (c.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], c);
    return c.unicode();
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return u'\n';
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[at + 1]);
    return c.unicode();
}

bool isAsciiPunctuation(char32_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool isWhitespace(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'
           || QChar::category(c) == QChar::Separator_Space;
}

bool isPunctuation(char32_t c)
{
    return isAsciiPunctuation(c) || (c >= 0x80 && QChar::isPunct(c));
}

bool isSpecial(QChar c)
{
    switch (c.unicode()) {
    case u'\\': case u'`': case u'*': case u'_': case u'~': case u'[': case u']': case u'!': case u'<': case u'&':
        return true;
    default:
        return false;
    }
}

// Named character references decoded like the common dialect does; any other name stays literal.
const QHash<QString, QString> &namedEntities()
{
    static const QHash<QString, QString> entities{
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xA0))},
        {"copy", QString(QChar(0xA9))}, {"reg", QString(QChar(0xAE))}, {"hellip", QString(QChar(0x2026))},
        {"mdash", QString(QChar(0x2014))}, {"ndash", QString(QChar(0x2013))},
    };
    return entities;
}

// The character reference at `at` ("&name;", "&#123;", "&#x1F;"), its text and length, or nothing. The
// pattern sees only as much of the line as the longest reference takes: a match costs the same anywhere in
// a line of any length.
bool entityAt(QStringView text, qsizetype at, QString *decoded, qsizetype *length)
{
    static const QRegularExpression pattern(QStringLiteral("\\A&(?:#([0-9]{1,7})|#[xX]([0-9a-fA-F]{1,6})|([A-Za-z][A-Za-z0-9]{1,31}));"));
    constexpr qsizetype longestReference = 34; // "&", a name of 32 letters and digits, ";"
    const auto match = pattern.match(text.mid(at, longestReference));
    if (!match.hasMatch())
        return false;
    if (match.hasCaptured(3)) {
        const auto found = namedEntities().constFind(match.captured(3));
        if (found == namedEntities().cend())
            return false;
        *decoded = *found;
    } else {
        const uint value = match.hasCaptured(1) ? match.captured(1).toUInt() : match.captured(2).toUInt(nullptr, 16);
        const char32_t code = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
        *decoded = QString::fromUcs4(&code, 1);
    }
    *length = match.capturedLength();
    return true;
}

// Backslash escapes and character references of a link address or title.
QString unescaped(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && isAsciiPunctuation(text[i + 1].unicode())) {
            out += text[++i];
            continue;
        }
        QString decoded;
        qsizetype length = 0;
        if (text[i] == u'&' && entityAt(text, i, &decoded, &length)) {
            out += decoded;
            i += length - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlphanumeric(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

struct Autolink {
    QString address;
    QString href;
    qsizetype length = 0;
};

// "<scheme:address>": a scheme of 2 to 32 letters, digits, "+", "." or "-" (a letter first), then anything
// but "<", ">", spaces and controls. Returns the length up to and including the ">", or 0.
qsizetype uriAutolinkLength(QStringView text, qsizetype at)
{
    qsizetype p = at + 1;
    if (p >= text.size() || !isAsciiLetter(text[p]))
        return 0;
    const qsizetype schemeStart = p;
    while (p < text.size() && p - schemeStart <= 32
           && (isAsciiAlphanumeric(text[p]) || text[p] == u'+' || text[p] == u'.' || text[p] == u'-'))
        ++p;
    const qsizetype schemeLength = p - schemeStart;
    if (schemeLength < 2 || schemeLength > 32 || p >= text.size() || text[p] != u':')
        return 0;
    for (++p; p < text.size(); ++p) {
        const QChar c = text[p];
        if (c == u'>')
            return p + 1 - at;
        if (c == u'<' || c.unicode() <= 0x20)
            return 0;
    }
    return 0;
}

// "<local@domain>": a local part of letters, digits and ".!#$%&'*+/=?^_`{|}~-", then labels of up to 63
// letters, digits and "-" (not first or last) joined by ".". Returns the length up to the ">", or 0.
qsizetype emailAutolinkLength(QStringView text, qsizetype at)
{
    static const QString localPunctuation = QStringLiteral(".!#$%&'*+/=?^_`{|}~-");
    qsizetype p = at + 1;
    while (p < text.size() && (isAsciiAlphanumeric(text[p]) || localPunctuation.contains(text[p])))
        ++p;
    if (p == at + 1 || p >= text.size() || text[p] != u'@')
        return 0;
    do {
        ++p; // past the "@" or the "."
        const qsizetype label = p;
        while (p < text.size() && (isAsciiAlphanumeric(text[p]) || text[p] == u'-'))
            ++p;
        if (p == label || p - label > 63 || text[label] == u'-' || text[p - 1] == u'-')
            return 0;
    } while (p < text.size() && text[p] == u'.');
    return p < text.size() && text[p] == u'>' ? p + 1 - at : 0;
}

// The autolink that begins at the "<" at `at`, or nothing. Each scan stops at the next "<", so the scans of
// a line's autolinks together read it once.
std::optional<Autolink> autolinkAt(QStringView text, qsizetype at)
{
    if (const qsizetype length = uriAutolinkLength(text, at)) {
        const QString address = text.mid(at + 1, length - 2).toString();
        return Autolink{address, address, length};
    }
    if (const qsizetype length = emailAutolinkLength(text, at)) {
        const QString address = text.mid(at + 1, length - 2).toString();
        return Autolink{address, QStringLiteral("mailto:") + address, length};
    }
    return std::nullopt;
}

// Where the runs of backticks of a line begin, by length, found in one pass when the first code span opens.
// Code spans are looked for from left to right, so each length's list is read once, front to back, and the
// code spans of a line cost one reading of it in all.
class BacktickRuns {
public:
    // Where the first run of exactly `length` backticks that begins at or after `from` begins, or -1.
    qsizetype closingRun(QStringView text, qsizetype from, qsizetype length)
    {
        if (!m_found)
            find(text);
        const auto starts = m_startsByLength.find(length);
        if (starts == m_startsByLength.end())
            return -1;
        Starts &list = starts->second;
        while (list.next < list.positions.size() && list.positions[list.next] < from)
            ++list.next;
        return list.next < list.positions.size() ? list.positions[list.next] : -1;
    }

private:
    struct Starts {
        std::vector<qsizetype> positions;
        size_t next = 0;
    };

    void find(QStringView text)
    {
        m_found = true;
        for (qsizetype p = 0; p < text.size();) {
            if (text[p] != u'`') {
                ++p;
                continue;
            }
            qsizetype run = 0;
            while (p + run < text.size() && text[p + run] == u'`')
                ++run;
            m_startsByLength[run].positions.push_back(p);
            p += run;
        }
    }

    bool m_found = false;
    std::unordered_map<qsizetype, Starts> m_startsByLength;
};

class Parser {
public:
    explicit Parser(QStringView text)
        : m_text(text)
    {
    }

    QList<InlineMarkdown::Run> run()
    {
        qsizetype i = 0;
        while (i < m_text.size())
            i = step(i);
        processEmphasis(0);
        return runs();
    }

private:
    qsizetype step(qsizetype i)
    {
        const QChar c = m_text[i];
        switch (c.unicode()) {
        case u'\\':
            if (i + 1 < m_text.size() && isAsciiPunctuation(m_text[i + 1].unicode())) {
                addText(m_text.mid(i + 1, 1));
                return i + 2;
            }
            addText(m_text.mid(i, 1));
            return i + 1;
        case u'`':
            return codeSpan(i);
        case u'*':
        case u'_':
        case u'~':
            return delimiterRun(i);
        case u'[':
            openBracket(i, false);
            return i + 1;
        case u'!':
            if (i + 1 < m_text.size() && m_text[i + 1] == u'[') {
                openBracket(i, true);
                return i + 2;
            }
            addText(m_text.mid(i, 1));
            return i + 1;
        case u']':
            return closeBracket(i);
        case u'<':
            return autolink(i);
        case u'&': {
            QString decoded;
            qsizetype length = 0;
            if (entityAt(m_text, i, &decoded, &length)) {
                addPiece(own(std::move(decoded)));
                return i + length;
            }
            addText(m_text.mid(i, 1));
            return i + 1;
        }
        default: {
            qsizetype end = i + 1;
            while (end < m_text.size() && !isSpecial(m_text[end]))
                ++end;
            addText(m_text.mid(i, end - i));
            return end;
        }
        }
    }

    // Plain text of the line: it joins the piece before when that is plain text that ends where it begins.
    void addText(QStringView text)
    {
        if (!m_pieces.empty() && m_pieces.back().grows && m_pieces.back().text.end() == text.begin()) {
            m_pieces.back().text = QStringView(m_pieces.back().text.begin(), text.end());
            return;
        }
        m_pieces.push_back(Piece{text, -1, false, true});
    }

    // A piece that markup refers to (a delimiter, a bracket, a link's words) or that is not of the line.
    qsizetype addPiece(QStringView text, bool code = false)
    {
        m_pieces.push_back(Piece{text, -1, code, false});
        return qsizetype(m_pieces.size()) - 1;
    }

    // A text made here (not a view of the line), kept for as long as the pieces refer to it.
    QStringView own(QString text)
    {
        m_owned.append(std::move(text));
        return m_owned.constLast();
    }

    void addSpan(Span::Kind kind, qsizetype first, qsizetype last, QString href = {})
    {
        if (first >= last)
            return;
        qsizetype address = -1;
        if (kind == Span::Link) {
            m_addresses.push_back(std::move(href));
            address = qsizetype(m_addresses.size()) - 1;
        }
        m_spans.push_back(Span{kind, first, last, address, m_pieces[first].spans});
        m_pieces[first].spans = qsizetype(m_spans.size()) - 1;
    }

    qsizetype codeSpan(qsizetype i)
    {
        qsizetype run = 0;
        while (i + run < m_text.size() && m_text[i + run] == u'`')
            ++run;
        const qsizetype at = m_backtickRuns.closingRun(m_text, i + run, run);
        if (at < 0) {
            addText(m_text.mid(i, run));
            return i + run;
        }
        QStringView content = m_text.mid(i + run, at - i - run);
        if (content.contains(u'\n')) {
            QString joined = content.toString();
            joined.replace(u'\n', u' ');
            content = own(std::move(joined));
        }
        if (content.size() >= 2 && content.startsWith(u' ') && content.endsWith(u' ') && !content.trimmed().isEmpty()
            && content.count(u' ') != content.size())
            content = content.mid(1, content.size() - 2);
        addPiece(content, true);
        return at + run;
    }

    qsizetype delimiterRun(qsizetype i)
    {
        const char16_t ch = m_text[i].unicode();
        qsizetype run = 0;
        while (i + run < m_text.size() && m_text[i + run] == ch)
            ++run;
        const char32_t before = codePointBefore(m_text, i);
        const char32_t after = codePointAt(m_text, i + run);
        const bool leftFlanking = !isWhitespace(after) && (!isPunctuation(after) || isWhitespace(before) || isPunctuation(before));
        const bool rightFlanking = !isWhitespace(before) && (!isPunctuation(before) || isWhitespace(after) || isPunctuation(after));
        bool canOpen = leftFlanking;
        bool canClose = rightFlanking;
        if (ch == u'_') {
            canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
            canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
        }
        if (ch == u'~' && run > 2) {
            addText(m_text.mid(i, run));
            return i + run;
        }
        const qsizetype piece = addPiece(m_text.mid(i, run));
        m_delimiters.push_back(Delimiter{piece, m_lastDelimiter, -1, ch, quint8(run % 3), canOpen, canClose});
        const qsizetype added = qsizetype(m_delimiters.size()) - 1;
        if (m_lastDelimiter >= 0)
            m_delimiters[m_lastDelimiter].next = added;
        m_lastDelimiter = added;
        return i + run;
    }

    // Takes a delimiter out of the list of those still open; its piece stays as text.
    void unlink(qsizetype d)
    {
        const Delimiter &delimiter = m_delimiters[d];
        if (delimiter.previous >= 0)
            m_delimiters[delimiter.previous].next = delimiter.next;
        if (delimiter.next >= 0)
            m_delimiters[delimiter.next].previous = delimiter.previous;
        else
            m_lastDelimiter = delimiter.previous;
    }

    void openBracket(qsizetype i, bool image)
    {
        const qsizetype piece = addPiece(m_text.mid(i, image ? 2 : 1));
        m_brackets.push_back(Bracket{piece, image, qsizetype(m_delimiters.size())});
    }

    qsizetype closeBracket(qsizetype i)
    {
        if (m_brackets.empty()) {
            addText(m_text.mid(i, 1));
            return i + 1;
        }
        const Bracket bracket = m_brackets.back();
        const bool active = bracket.image || qsizetype(m_brackets.size()) > m_inactiveBrackets;
        m_brackets.pop_back();
        m_inactiveBrackets = qMin(m_inactiveBrackets, qsizetype(m_brackets.size()));
        QString href;
        qsizetype end = 0;
        if (!active || !inlineLinkTail(i + 1, &href, &end)) {
            addText(m_text.mid(i, 1));
            return i + 1;
        }
        processEmphasis(bracket.delimiterBottom);
        // A picture is never fetched: its description stands in its place, as plain text.
        m_pieces[bracket.piece].text = {};
        addSpan(bracket.image ? Span::Image : Span::Link, bracket.piece + 1, qsizetype(m_pieces.size()), std::move(href));
        if (!bracket.image) {
            // A link holds no link: every "[" still open before it stops opening one (a "![" still may).
            m_inactiveBrackets = qsizetype(m_brackets.size());
        }
        return end;
    }

    // "(address "title")" after a closing bracket; the address unescaped into `href`.
    static constexpr int maxParenthesisNesting = 32;
    bool inlineLinkTail(qsizetype at, QString *href, qsizetype *end)
    {
        const qsizetype size = m_text.size();
        if (at >= size || m_text[at] != u'(')
            return false;
        const auto skipSpaces = [&](qsizetype p) {
            while (p < size && (m_text[p] == u' ' || m_text[p] == u'\t'))
                ++p;
            return p;
        };
        qsizetype p = skipSpaces(at + 1);
        qsizetype destinationStart = p;
        qsizetype destinationEnd = p;
        if (p < size && m_text[p] == u'<') {
            ++p;
            destinationStart = p;
            while (p < size && m_text[p] != u'>' && m_text[p] != u'<') {
                if (m_text[p] == u'\\' && p + 1 < size)
                    ++p;
                ++p;
            }
            if (p >= size || m_text[p] != u'>')
                return false;
            destinationEnd = p++;
        } else {
            int depth = 0;
            while (p < size) {
                const QChar c = m_text[p];
                if (c.unicode() <= 0x20 || c.unicode() == 0x7F)
                    break;
                if (c == u'\\' && p + 1 < size && isAsciiPunctuation(m_text[p + 1].unicode())) {
                    p += 2;
                    continue;
                }
                // Nesting is bounded, as the dialect allows, so that no address is read further than that.
                if (c == u'(' && ++depth > maxParenthesisNesting)
                    return false;
                if (c == u')' && --depth < 0)
                    break;
                ++p;
            }
            if (depth > 0)
                return false;
            destinationEnd = p;
        }
        const qsizetype afterDestination = p;
        p = skipSpaces(p);
        if (p < size && p > afterDestination && (m_text[p] == u'"' || m_text[p] == u'\'' || m_text[p] == u'(')) {
            const bool parenthesised = m_text[p] == u'(';
            const QChar closing = parenthesised ? QChar(u')') : m_text[p];
            ++p;
            // A title in parentheses holds no other unescaped "(": each title is read up to the next
            // character that could open one of its kind.
            while (p < size && m_text[p] != closing && !(parenthesised && m_text[p] == u'(')) {
                if (m_text[p] == u'\\' && p + 1 < size)
                    ++p;
                ++p;
            }
            if (p >= size || m_text[p] != closing)
                return false;
            p = skipSpaces(p + 1);
        }
        if (p >= size || m_text[p] != u')')
            return false;
        *href = unescaped(m_text.mid(destinationStart, destinationEnd - destinationStart));
        *end = p + 1;
        return true;
    }


    qsizetype autolink(qsizetype i)
    {
        if (const auto found = autolinkAt(m_text, i)) {
            const qsizetype piece = addPiece(m_text.mid(i + 1, found->length - 2));
            addSpan(Span::Link, piece, piece + 1, found->href);
            return i + found->length;
        }
        addText(m_text.mid(i, 1));
        return i + 1;
    }

    static int kindIndex(char16_t ch) { return ch == u'*' ? 0 : ch == u'_' ? 1 : 2; }

    void processEmphasis(qsizetype bottom)
    {
        // Openers for a closer of a given character, openability and length modulo 3 are searched no
        // further back than where the last failed search for the same kind of closer ended.
        qsizetype openersBottom[3][2][3];
        for (auto &byKind : openersBottom)
            for (auto &byOpen : byKind)
                for (qsizetype &value : byOpen)
                    value = bottom;

        // The delimiters from `bottom` on are the list's last ones: they are found from its end.
        qsizetype current = -1;
        for (qsizetype d = m_lastDelimiter; d >= bottom; d = m_delimiters[d].previous)
            current = d;
        while (current >= 0) {
            const Delimiter &closer = m_delimiters[current];
            if (!closer.canClose) {
                current = closer.next;
                continue;
            }
            qsizetype &searchBottom = openersBottom[kindIndex(closer.ch)][closer.canOpen][closer.originalLengthMod3];
            qsizetype opener = -1;
            for (qsizetype d = closer.previous; d >= bottom && d >= searchBottom; d = m_delimiters[d].previous) {
                const Delimiter &candidate = m_delimiters[d];
                if (candidate.ch != closer.ch || !candidate.canOpen)
                    continue;
                if (closer.ch == u'~') {
                    if (length(candidate) == length(closer)) {
                        opener = d;
                        break;
                    }
                    continue;
                }
                const bool oddMatch = (candidate.canClose || closer.canOpen)
                                      && (candidate.originalLengthMod3 + closer.originalLengthMod3) % 3 == 0
                                      && !(candidate.originalLengthMod3 == 0 && closer.originalLengthMod3 == 0);
                if (!oddMatch) {
                    opener = d;
                    break;
                }
            }
            if (opener < 0) {
                searchBottom = current;
                const qsizetype next = closer.next;
                if (!closer.canOpen)
                    unlink(current);
                current = next;
                continue;
            }
            current = wrap(opener, current);
        }
        while (m_lastDelimiter >= bottom)
            unlink(m_lastDelimiter);
    }

    qsizetype length(const Delimiter &delimiter) const { return m_pieces[delimiter.piece].text.size(); }

    // Puts a look over the pieces between a matched opener and closer; returns the delimiter to look at next.
    qsizetype wrap(qsizetype opener, qsizetype closer)
    {
        const Delimiter &open = m_delimiters[opener];
        const Delimiter &close = m_delimiters[closer];
        qsizetype used = 0;
        Span::Kind kind = Span::Strikethrough;
        if (close.ch == u'~') {
            used = length(close);
        } else {
            used = length(close) >= 2 && length(open) >= 2 ? 2 : 1;
            kind = used == 2 ? Span::Strong : Span::Emphasis;
        }
        addSpan(kind, open.piece + 1, close.piece);
        for (qsizetype d = open.next; d != closer; d = m_delimiters[d].next)
            unlink(d);
        QStringView &openText = m_pieces[open.piece].text;
        QStringView &closeText = m_pieces[close.piece].text;
        openText.chop(used);
        closeText = closeText.sliced(used);
        if (openText.isEmpty())
            unlink(opener);
        if (closeText.isEmpty()) {
            const qsizetype next = close.next;
            unlink(closer);
            return next;
        }
        return closer;
    }

    // The pieces as runs: each piece takes the looks of the spans around it, up to the outermost picture
    // (a picture's description has no looks or links of its own); neighbouring pieces of one look are one run.
    QList<InlineMarkdown::Run> runs() const
    {
        using namespace InlineMarkdown;
        struct Look {
            qsizetype last = 0;
            int styles = Plain;
            const QString *link = nullptr;
            bool inPicture = false;
        };
        static const QString noLink;
        std::vector<Look> looks{Look{qsizetype(m_pieces.size()), Plain, &noLink, false}};
        QList<Run> runs;
        qsizetype runFirst = 0;
        qsizetype runLength = 0;
        qsizetype runPieces = 0;
        Look runLook = looks.back();
        int runStyles = Plain;
        const auto endRun = [&](qsizetype end) {
            if (runLength == 0)
                return;
            QString text;
            if (runPieces == 1) {
                text = m_pieces[runFirst].text.toString();
            } else {
                text.reserve(runLength);
                for (qsizetype p = runFirst; p < end; ++p)
                    text += m_pieces[p].text;
            }
            runs.append(Run{std::move(text), runStyles, *runLook.link});
            runLength = 0;
            runPieces = 0;
        };
        for (qsizetype p = 0; p < qsizetype(m_pieces.size()); ++p) {
            while (looks.back().last <= p)
                looks.pop_back();
            // The spans that begin here, outermost first (the last made).
            for (qsizetype s = m_pieces[p].spans; s >= 0; s = m_spans[s].previousAtFirst) {
                const Span &span = m_spans[s];
                Look look = looks.back();
                look.last = span.last;
                if (!look.inPicture) {
                    switch (span.kind) {
                    case Span::Emphasis: look.styles |= Emphasis; break;
                    case Span::Strong: look.styles |= Strong; break;
                    case Span::Strikethrough: look.styles |= Strikethrough; break;
                    case Span::Link: look.link = &m_addresses[span.address]; break;
                    case Span::Image: look.inPicture = true; break;
                    }
                }
                looks.push_back(look);
            }
            const Piece &piece = m_pieces[p];
            if (piece.text.isEmpty())
                continue;
            const Look &look = looks.back();
            const int styles = piece.code && !look.inPicture ? look.styles | Code : look.styles;
            if (runLength == 0 || styles != runStyles || (look.link != runLook.link && *look.link != *runLook.link)) {
                endRun(p);
                runFirst = p;
                runStyles = styles;
                runLook = look;
            }
            runLength += piece.text.size();
            ++runPieces;
        }
        endRun(qsizetype(m_pieces.size()));
        return runs;
    }

    QStringView m_text;
    BacktickRuns m_backtickRuns;
    std::vector<Piece> m_pieces;
    std::vector<Span> m_spans;
    std::vector<QString> m_addresses;
    QList<QString> m_owned;
    std::vector<Delimiter> m_delimiters;
    qsizetype m_lastDelimiter = -1;
    std::vector<Bracket> m_brackets;
    // The brackets below this many on the stack open no link (they came before a link).
    qsizetype m_inactiveBrackets = 0;
};

} // namespace

namespace InlineMarkdown {

QList<Run> parse(QStringView line)
{
    return Parser(line).run();
}

namespace {

// A run's escaped text in its tags: `linkTag` opening a link when the run is part of one, then bold, italic
// and struck text, then `codeTag` opening a span when the run is code; each closed in turn.
QString tagged(const Run &run, const QString &linkTag, const QString &codeTag)
{
    QString open;
    QString close;
    const auto wrap = [&](bool applies, const QString &openTag, QLatin1StringView closeTag) {
        if (!applies)
            return;
        open += openTag;
        close.prepend(closeTag);
    };
    wrap(!run.link.isEmpty(), linkTag, QLatin1StringView("</a>"));
    wrap(run.styles & Strong, QStringLiteral("<b>"), QLatin1StringView("</b>"));
    wrap(run.styles & Emphasis, QStringLiteral("<i>"), QLatin1StringView("</i>"));
    wrap(run.styles & Strikethrough, QStringLiteral("<s>"), QLatin1StringView("</s>"));
    wrap(run.styles & Code, codeTag, QLatin1StringView("</span>"));
    return open + run.text.toHtmlEscaped() + close;
}

} // namespace

QString toRichText(const QList<Run> &runs, const RichTextStyle &style)
{
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    const QString codeTag = QStringLiteral("<span style=\"font-family:'%1'\">").arg(style.codeFamily.toHtmlEscaped());
    for (const Run &run : runs)
        html += tagged(run,
                       run.link.isEmpty() ? QString()
                                          : QStringLiteral("<a href=\"%1\" style=\"color:%2\">").arg(run.link.toHtmlEscaped(), style.linkColor.toHtmlEscaped()),
                       codeTag);
    html += QStringLiteral("</span>");
    return html;
}

namespace {

bool keepsItsSpacesInStyledText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            continue;
        if (text.at(i) != u' ' || i == 0 || i == text.size() - 1 || text.at(i + 1).isSpace())
            return false;
    }
    return true;
}

bool readsBackInStyledText(const QString &address)
{
    return !address.contains(QRegularExpression(QStringLiteral("[&<>\"'\\s]")));
}

} // namespace

QString toStyledText(const QList<Run> &runs)
{
    if (!keepsItsSpacesInStyledText(toPlainText(runs)))
        return {};
    QString markup;
    for (const Run &run : runs) {
        if ((run.styles & Code) || (!run.link.isEmpty() && !readsBackInStyledText(run.link)))
            return {};
        markup += tagged(run, run.link.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\">").arg(run.link), {});
    }
    return markup;
}

QString toPlainText(const QList<Run> &runs)
{
    QString text;
    for (const Run &run : runs)
        text += run.text;
    return text;
}

QList<Link> links(const QList<Run> &runs)
{
    QList<Link> found;
    qsizetype position = 0;
    QString previousAddress;
    for (const Run &run : runs) {
        if (!run.link.isEmpty() && run.link == previousAddress)
            found.last().text += run.text;
        else if (!run.link.isEmpty())
            found.append(Link{run.text, position, run.link});
        previousAddress = run.link;
        position += run.text.size();
    }
    return found;
}

} // namespace InlineMarkdown
