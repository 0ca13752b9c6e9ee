/*
 * Finds the stretches of code to colour in one forward scan. tokenize() sets up a Scanner, whose
 * loop asks step() at each position what begins there; step() either fills the token or passes
 * over the text, and returns the next position. Positions are UTF-16 indexes that advance by whole
 * characters. The scanner borrows the text and the rule, so both must outlive the scan. For text
 * that grows, resumePoint() tells how much of an earlier result can be kept.
 */
#include "workspace/SyntaxTokenizer.h"

#include "core/GraphemeCursor.h"

namespace {

// The longest text the scan compares at one position ("<!--").
constexpr qsizetype longestDelimiter = 4;

bool isNewline(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

bool isLetter(char32_t c)
{
    return c < 0x80 ? (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') : QChar::isLetter(c);
}

// Beyond ASCII this takes every Unicode number category, not just digits, so "½" begins a number
// too.
bool isNumeric(char32_t c)
{
    return c < 0x80 ? c >= u'0' && c <= u'9' : QChar::isNumber(c);
}

// Wide enough to keep "0x1F", "1_000" and "3.14" in one token each; "10px" ends after "10".
bool continuesNumber(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'.'
           || c == u'_' || c == u'x' || c == u'X' || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26)
           || (c >= 0xFF41 && c <= 0xFF46);
}

class Scanner {
public:
    Scanner(QStringView code, const SyntaxRule &rule)
        : m_code(code)
        , m_rule(rule)
        , m_cursor(code)
        , m_size(code.size())
    {
    }

    QList<SyntaxToken> run(qsizetype from)
    {
        QList<SyntaxToken> tokens;
        qsizetype i = from;
        while (i < m_size) {
            // Starts out empty: if step() leaves end equal to start, nothing here is coloured.
            SyntaxToken token{i, i, SyntaxTokenKind::Comment};
            const qsizetype next = step(i, token);
            if (token.end > token.start)
                tokens.append(token);
            i = next;
        }
        return tokens;
    }

private:
    // Decides what begins at `i`; fills `token` when it is coloured and returns where the scan goes on.
    qsizetype step(qsizetype i, SyntaxToken &token)
    {
        for (const QString &prefix : m_rule.lineComment) {
            qsizetype after = 0;
            if (m_cursor.matches(prefix, i, &after)) {
                qsizetype end = after;
                // The line break stays outside the comment and is passed over by the next step.
                while (end < m_size && !isNewline(m_code[end].unicode()))
                    end = m_cursor.next(end);
                return finish(token, end, SyntaxTokenKind::Comment);
            }
        }
        qsizetype after = 0;
        if (m_rule.blockCommentStart && m_rule.blockCommentEnd
            && m_cursor.matches(*m_rule.blockCommentStart, i, &after))
            return finish(token, endOfFirst(*m_rule.blockCommentEnd, after), SyntaxTokenKind::Comment);
        const char16_t unit = m_code[i].unicode();
        if (unit < 0x80 && m_rule.stringDelimiters.contains(QChar(unit)) && m_cursor.isUnit(i, unit))
            return finish(token, stringEnd(i, unit), SyntaxTokenKind::String);
        const char32_t first = m_cursor.codePointAt(i);
        if (m_rule.supportsNumbers && isNumeric(first)) {
            qsizetype end = m_cursor.next(i);
            // The last test stops before a digit that forms a longer character with what follows,
            // such as a combining mark, so the token ends on a character boundary.
            while (end < m_size && continuesNumber(m_code[end].unicode()) && m_cursor.next(end) == end + 1)
                ++end;
            return finish(token, end, SyntaxTokenKind::Number);
        }
        if (isLetter(first) || first == u'_') {
            qsizetype end = m_cursor.next(i);
            while (end < m_size) {
                const char32_t c = m_cursor.codePointAt(end);
                if (!isLetter(c) && !isNumeric(c) && c != u'_')
                    break;
                end = m_cursor.next(end);
            }
            // Wraps the text without copying it, so the string may be used for this lookup only
            // and must not be stored.
            const QString word = QString::fromRawData(reinterpret_cast<const QChar *>(m_code.utf16() + i), end - i);
            if (m_rule.keywords.contains(word))
                finish(token, end, SyntaxTokenKind::Keyword);
            // Skips the whole word even when it is no keyword; otherwise "format" would yield
            // "for" and "item2" a number.
            return end;
        }
        return m_cursor.next(i);
    }

    qsizetype finish(SyntaxToken &token, qsizetype end, SyntaxTokenKind kind)
    {
        token.end = end;
        token.kind = kind;
        return end;
    }

    // The end of the first occurrence of `closing` from `from` on, or the end of the code.
    qsizetype endOfFirst(QStringView closing, qsizetype from)
    {
        for (qsizetype at = from; at < m_size; at = m_cursor.next(at)) {
            qsizetype end = 0;
            if (m_cursor.matches(closing, at, &end))
                return end;
        }
        return m_size;
    }

    // A line break does not end a string, so an unclosed one colours everything up to the end of
    // the code.
    qsizetype stringEnd(qsizetype i, char16_t delimiter)
    {
        const QString triple(3, QChar(delimiter));
        qsizetype after = 0;
        if (m_cursor.matches(triple, i, &after))
            return endOfFirst(triple, after);
        for (qsizetype at = i + 1; at < m_size;) {
            if (m_cursor.isUnit(at, delimiter))
                return at + 1;
            // Skips the backslash and the character after it. In "a\"b" with the opening quote at
            // 0, the quote at 3 is skipped and the one at 5 closes, giving 6.
            if (m_cursor.isUnit(at, u'\\')) {
                at = at + 1;
                if (at < m_size)
                    at = m_cursor.next(at);
                continue;
            }
            at = m_cursor.next(at);
        }
        return m_size;
    }

    QStringView m_code;
    const SyntaxRule &m_rule;
    GraphemeCursor m_cursor;
    qsizetype m_size;
};

} // namespace

namespace SyntaxTokenizer {

QList<SyntaxToken> tokenize(QStringView code, const SyntaxRule &rule, qsizetype from)
{
    return Scanner(code, rule).run(from);
}

qsizetype resumePoint(const QList<SyntaxToken> &tokens, qsizetype scannedLength)
{
    // A step looks at no character past its end plus the longest delimiter (a word or a comment looks at
    // the character after it, a delimiter test at most four characters on), and the last few characters
    // may still join those that arrive after them.
    for (qsizetype t = tokens.size() - 1; t >= 0; --t) {
        // With 20 units scanned and tokens ending at 10 and 17, 17 + 4 is not below 20 but 10 + 4
        // is, so the scan resumes at 10.
        if (tokens.at(t).end + longestDelimiter < scannedLength)
            return tokens.at(t).end;
    }
    return 0;
}

} // namespace SyntaxTokenizer
