#include "views/chat/InlineMarkdown.h"

#include <QHash>
#include <QRegularExpression>
#include <list>
#include <unordered_map>
#include <optional>
#include <vector>

namespace {

struct Node {
    enum Kind { Text, CodeSpan, Emphasis, Strong, Strikethrough, Link, Image };
    Kind kind = Text;
    QString text;
    QString href;
    std::list<Node> children;
};
using Nodes = std::list<Node>;

struct Delimiter {
    Nodes::iterator node;
    char16_t ch = 0;
    qsizetype count = 0;
    qsizetype original = 0;
    bool canOpen = false;
    bool canClose = false;
    qsizetype id = 0;
};

struct Bracket {
    Nodes::iterator node;
    bool image = false;
    qsizetype delimiterBottom = 0; // delimiters from this id on came after the bracket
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

    Nodes run()
    {
        qsizetype i = 0;
        while (i < m_text.size())
            i = step(i);
        processEmphasis(0);
        return std::move(m_nodes);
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
            addText(u"\\");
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
            addText(u"!");
            return i + 1;
        case u']':
            return closeBracket(i);
        case u'<':
            return autolink(i);
        case u'&': {
            QString decoded;
            qsizetype length = 0;
            if (entityAt(m_text, i, &decoded, &length)) {
                addText(decoded);
                return i + length;
            }
            addText(u"&");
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

    Nodes::iterator addText(QStringView text)
    {
        if (!m_nodes.empty() && m_nodes.back().kind == Node::Text && !m_pinned.contains(&m_nodes.back())) {
            m_nodes.back().text += text;
            return std::prev(m_nodes.end());
        }
        m_nodes.push_back(Node{Node::Text, text.toString(), {}, {}});
        return std::prev(m_nodes.end());
    }

    // A node that delimiters or brackets point at: text is never merged into it.
    Nodes::iterator addPinnedText(QStringView text)
    {
        m_nodes.push_back(Node{Node::Text, text.toString(), {}, {}});
        m_pinned.insert(&m_nodes.back());
        return std::prev(m_nodes.end());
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
        QString content = m_text.mid(i + run, at - i - run).toString();
        content.replace(u'\n', u' ');
        if (content.size() >= 2 && content.startsWith(u' ') && content.endsWith(u' ')
            && content.trimmed().size() > 0 && QStringView(content).count(u' ') != content.size())
            content = content.mid(1, content.size() - 2);
        m_nodes.push_back(Node{Node::CodeSpan, content, {}, {}});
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
        const auto node = addPinnedText(m_text.mid(i, run));
        m_delimiters.push_back(Delimiter{node, ch, run, run, canOpen, canClose, m_nextDelimiterId++});
        return i + run;
    }

    void openBracket(qsizetype i, bool image)
    {
        const auto node = addPinnedText(m_text.mid(i, image ? 2 : 1));
        m_brackets.push_back(Bracket{node, image, m_nextDelimiterId});
    }

    qsizetype closeBracket(qsizetype i)
    {
        if (m_brackets.empty()) {
            addText(u"]");
            return i + 1;
        }
        const Bracket bracket = m_brackets.back();
        const bool active = bracket.image || qsizetype(m_brackets.size()) > m_inactiveBrackets;
        m_brackets.pop_back();
        m_inactiveBrackets = qMin(m_inactiveBrackets, qsizetype(m_brackets.size()));
        QString href;
        qsizetype end = 0;
        if (!active || !inlineLinkTail(i + 1, &href, &end)) {
            addText(u"]");
            return i + 1;
        }
        processEmphasis(bracket.delimiterBottom);
        // A picture is never fetched: its description stands in its place, as plain text.
        Node link{bracket.image ? Node::Image : Node::Link, {}, href, {}};
        link.children.splice(link.children.end(), m_nodes, std::next(bracket.node), m_nodes.end());
        m_pinned.remove(&*bracket.node);
        m_nodes.erase(bracket.node);
        m_nodes.push_back(std::move(link));
        if (!bracket.image) {
            // A link holds no link: every "[" still open before it stops opening one (a "![" still may).
            m_inactiveBrackets = qsizetype(m_brackets.size());
        }
        m_pinned.insert(&m_nodes.back());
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
            Node link{Node::Link, {}, found->href, {}};
            link.children.push_back(Node{Node::Text, found->address, {}, {}});
            m_nodes.push_back(std::move(link));
            return i + found->length;
        }
        addText(u"<");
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
        auto current = m_delimiters.end();
        while (current != m_delimiters.begin() && std::prev(current)->id >= bottom)
            --current;
        while (current != m_delimiters.end()) {
            if (!current->canClose) {
                ++current;
                continue;
            }
            qsizetype &searchBottom = openersBottom[kindIndex(current->ch)][current->canOpen][current->original % 3];
            auto opener = m_delimiters.end();
            for (auto it = current; it != m_delimiters.begin();) {
                --it;
                if (it->id < bottom || it->id < searchBottom)
                    break;
                if (it->ch != current->ch || !it->canOpen)
                    continue;
                if (current->ch == u'~') {
                    if (it->count == current->count) {
                        opener = it;
                        break;
                    }
                    continue;
                }
                const bool oddMatch = (it->canClose || current->canOpen) && (it->original + current->original) % 3 == 0
                                      && !(it->original % 3 == 0 && current->original % 3 == 0);
                if (!oddMatch) {
                    opener = it;
                    break;
                }
            }
            if (opener == m_delimiters.end()) {
                searchBottom = current->id;
                current = current->canOpen ? std::next(current) : m_delimiters.erase(current);
                continue;
            }
            current = wrap(opener, current);
        }
        while (!m_delimiters.empty() && m_delimiters.back().id >= bottom)
            m_delimiters.pop_back();
    }

    // Wraps the nodes between a matched opener and closer; returns the delimiter to look at next.
    std::list<Delimiter>::iterator wrap(std::list<Delimiter>::iterator opener, std::list<Delimiter>::iterator closer)
    {
        qsizetype used = 0;
        Node::Kind kind = Node::Strikethrough;
        if (closer->ch == u'~') {
            used = closer->count;
        } else {
            used = closer->count >= 2 && opener->count >= 2 ? 2 : 1;
            kind = used == 2 ? Node::Strong : Node::Emphasis;
        }
        Node wrapper{kind, {}, {}, {}};
        wrapper.children.splice(wrapper.children.end(), m_nodes, std::next(opener->node), closer->node);
        m_nodes.insert(closer->node, std::move(wrapper));
        m_delimiters.erase(std::next(opener), closer);
        opener->count -= used;
        opener->node->text.chop(used);
        closer->count -= used;
        closer->node->text.remove(0, used);
        if (opener->count == 0) {
            m_pinned.remove(&*opener->node);
            m_nodes.erase(opener->node);
            m_delimiters.erase(opener);
        }
        if (closer->count == 0) {
            m_pinned.remove(&*closer->node);
            m_nodes.erase(closer->node);
            return m_delimiters.erase(closer);
        }
        return closer;
    }

    QStringView m_text;
    BacktickRuns m_backtickRuns;
    Nodes m_nodes;
    QSet<const Node *> m_pinned;
    std::list<Delimiter> m_delimiters;
    std::vector<Bracket> m_brackets;
    // The brackets below this many on the stack open no link (they came before a link).
    qsizetype m_inactiveBrackets = 0;
    qsizetype m_nextDelimiterId = 0;
};

void appendRun(const QString &text, int style, const QString &link, QList<InlineMarkdown::Run> &runs)
{
    if (text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.last().styles == style && runs.last().link == link)
        runs.last().text += text;
    else
        runs.append(InlineMarkdown::Run{text, style, link});
}

// A picture's description: its words in the looks around it, without looks or links of its own.
void flattenDescription(const Nodes &nodes, int styles, const QString &link, QList<InlineMarkdown::Run> &runs)
{
    for (const Node &node : nodes) {
        if (node.children.empty())
            appendRun(node.text, styles, link, runs);
        else
            flattenDescription(node.children, styles, link, runs);
    }
}

void flatten(const Nodes &nodes, int styles, const QString &link, QList<InlineMarkdown::Run> &runs)
{
    using namespace InlineMarkdown;
    for (const Node &node : nodes) {
        switch (node.kind) {
        case Node::Text: appendRun(node.text, styles, link, runs); break;
        case Node::CodeSpan: appendRun(node.text, styles | Code, link, runs); break;
        case Node::Emphasis: flatten(node.children, styles | Emphasis, link, runs); break;
        case Node::Strong: flatten(node.children, styles | Strong, link, runs); break;
        case Node::Strikethrough: flatten(node.children, styles | Strikethrough, link, runs); break;
        case Node::Link: flatten(node.children, styles, node.href, runs); break;
        case Node::Image: flattenDescription(node.children, styles, link, runs); break;
        }
    }
}

} // namespace

namespace InlineMarkdown {

QList<Run> parse(QStringView line)
{
    QList<Run> runs;
    flatten(Parser(line).run(), Plain, QString(), runs);
    return runs;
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
