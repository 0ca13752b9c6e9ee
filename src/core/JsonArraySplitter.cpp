#include "core/JsonArraySplitter.h"

#include <array>
#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes that matter when stepping over an object or array: quotes and brackets.
constexpr std::array<bool, 256> structural = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'"', '{', '}', '[', ']'})
        table[c] = true;
    return table;
}();

class Scanner {
public:
    explicit Scanner(QByteArrayView text) : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size()) {}

    qsizetype offset() const { return m_at - m_begin; }
    bool atEnd() const { return m_at == m_end; }
    char peek() const { return *m_at; }
    void skip() { ++m_at; }
    void skipSpace()
    {
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
    }

    // Steps over one value; false when the text ends inside it, or when there is none. A bare value
    // (number, literal) that reaches the end of the text may go on in the next one: `endsThere` says whether
    // it does not.
    bool skipValue(bool endsThere)
    {
        const char first = *m_at;
        if (first == '"')
            return skipString();
        if (first == '{' || first == '[')
            return skipNested();
        const char *const start = m_at;
        while (m_at != m_end && !isSpace(*m_at) && *m_at != ',' && *m_at != ']' && *m_at != '}')
            ++m_at;
        return m_at != start && (m_at != m_end || endsThere);
    }

private:
    // From an opening quote to just after its closing one: a quote is escaped by an odd number of
    // backslashes before it.
    bool skipString()
    {
        const char *from = m_at + 1;
        for (;;) {
            const auto *quote = static_cast<const char *>(std::memchr(from, '"', size_t(m_end - from)));
            if (!quote)
                return false;
            const char *backslashes = quote;
            while (backslashes > from && backslashes[-1] == '\\')
                --backslashes;
            if ((quote - backslashes) % 2 == 0) {
                m_at = quote + 1;
                return true;
            }
            from = quote + 1;
        }
    }

    bool skipNested()
    {
        qsizetype depth = 0;
        while (m_at != m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_at);
            if (!structural[c]) {
                ++m_at;
                continue;
            }
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[')
                ++depth;
            else if (--depth == 0)
                return true;
        }
        return false;
    }

    const char *const m_begin;
    const char *m_at;
    const char *const m_end;
};

} // namespace

bool JsonArraySplitter::split(QByteArrayView text, bool isLast)
{
    m_text = text;
    m_elements.clear();
    m_consumed = 0;
    Scanner scanner(text);
    for (;;) {
        scanner.skipSpace();
        if (m_expecting == Expecting::nothingMore || scanner.atEnd())
            break;
        const char next = scanner.peek();
        switch (m_expecting) {
        case Expecting::openingBracket:
            if (next != '[')
                return false;
            scanner.skip();
            m_expecting = Expecting::firstElement;
            break;
        case Expecting::firstElement:
            if (next == ']') {
                scanner.skip();
                m_expecting = Expecting::nothingMore;
                break;
            }
            [[fallthrough]];
        case Expecting::element: {
            if (next == ',' || next == ']' || next == '}')
                return false; // no value here
            const qsizetype begin = scanner.offset();
            if (!scanner.skipValue(isLast)) {
                if (isLast)
                    return false;
                return true; // the element goes on in the next text
            }
            m_elements.emplace_back(begin, scanner.offset());
            m_expecting = Expecting::separator;
            break;
        }
        case Expecting::separator:
            if (next != ',' && next != ']')
                return false;
            scanner.skip();
            m_expecting = next == ',' ? Expecting::element : Expecting::nothingMore;
            break;
        case Expecting::nothingMore:
            break;
        }
        m_consumed = scanner.offset();
    }
    if (m_expecting == Expecting::nothingMore && !scanner.atEnd())
        return false; // something after the array
    m_consumed = scanner.offset();
    return !isLast || m_expecting == Expecting::nothingMore;
}

QByteArrayView JsonArraySplitter::element(qsizetype index) const
{
    const auto [begin, end] = m_elements[size_t(index)];
    return m_text.sliced(begin, end - begin);
}
