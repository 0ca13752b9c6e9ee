#include "core/InPlaceJson.h"

#include "core/Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Reads the plain JSON that services send and the chat store writes. It gives up (false) on anything it
// does not read exactly as Qt's parser does; the document then goes to Qt's parser, which also decides
// whether it is JSON at all.
class InPlaceJson::Parser {
public:
    Parser(QByteArrayView bytes, QVarLengthArray<Node, 48> &nodes)
        : m_begin(bytes.data()), m_at(m_begin), m_end(m_begin + bytes.size()), m_nodes(nodes)
    {
    }

    bool document()
    {
        if (m_end - m_begin >= qsizetype(std::numeric_limits<quint32>::max()))
            return false; // beyond what a node's offsets hold
        skipSpace();
        if (m_at == m_end || (*m_at != '{' && *m_at != '['))
            return false;
        if (!value(0))
            return false;
        skipSpace();
        return m_at == m_end;
    }

private:
    static constexpr int maxDepth = 64;

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
    bool take(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    bool isDigit() const { return m_at != m_end && *m_at >= '0' && *m_at <= '9'; }
    quint32 offset(const char *at) const { return quint32(at - m_begin); }
    quint32 nextNode() const { return quint32(m_nodes.size() + 1); }
    void addLeaf(Kind kind, bool escaped, const char *begin, const char *end)
    {
        m_nodes.append(Node{offset(begin), offset(end), nextNode(), kind, escaped});
    }

    bool value(int depth)
    {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return container(Object, '}', depth + 1);
        case '[':
            return container(Array, ']', depth + 1);
        case '"':
            return string(false);
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    // An object's members are a key and a value each; an array's elements are values.
    bool container(Kind kind, char close, int depth)
    {
        if (depth > maxDepth)
            return false;
        const qsizetype node = m_nodes.size();
        m_nodes.append(Node{offset(m_at), 0, 0, kind, false});
        ++m_at;
        skipSpace();
        if (!take(close)) {
            do {
                skipSpace();
                if (kind == Object) {
                    if (m_at == m_end || *m_at != '"' || !string(true))
                        return false;
                    skipSpace();
                    if (!take(':'))
                        return false;
                    skipSpace();
                }
                if (!value(depth))
                    return false;
                skipSpace();
            } while (take(','));
            if (!take(close))
                return false;
        }
        m_nodes[node].end = offset(m_at);
        m_nodes[node].next = quint32(m_nodes.size());
        return true;
    }

    // From the opening quote. Keys with escapes are left to Qt, so that members are found by their bytes.
    bool string(bool isKey)
    {
        const char *const begin = ++m_at;
        bool escaped = false;
        bool ascii = true;
        for (;; ++m_at) {
            skipPlainText(ascii);
            if (m_at == m_end)
                return false;
            const auto c = uchar(*m_at);
            if (c == '"')
                break;
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                ascii = false;
            } else if (c == '\\') {
                if (isKey || ++m_at == m_end || !escape())
                    return false;
                escaped = true;
            }
        }
        if (!ascii && !QByteArrayView(begin, m_at).isValidUtf8())
            return false;
        addLeaf(String, escaped, begin, m_at);
        ++m_at;
        return true;
    }

    // Inside a string: skips eight bytes at a time up to the first quote, backslash or control character,
    // noting whether any byte skipped is beyond ASCII. Texts are most of a stored chat's bytes, and the
    // short texts of streamed events are crossed in a step or two instead of byte by byte.
    void skipPlainText(bool &ascii)
    {
        constexpr quint64 ones = 0x0101010101010101;
        constexpr quint64 highBits = 0x8080808080808080;
        // The high bit of each byte of `word` below `limit` (at most 0x80). A byte's borrow can mark the
        // bytes above it falsely, never one below: the lowest mark is always a true one.
        const auto below = [](quint64 word, quint64 limit) { return (word - ones * limit) & ~word & highBits; };
        while (m_end - m_at >= 8) {
            quint64 word;
            std::memcpy(&word, m_at, sizeof word);
            word = qFromLittleEndian(word);
            const quint64 stops = below(word, 0x20) | below(word ^ (ones * '"'), 1) | below(word ^ (ones * '\\'), 1);
            if (stops) {
                const int plainBytes = std::countr_zero(stops) / 8;
                if (word & highBits & ((quint64(1) << (plainBytes * 8)) - 1))
                    ascii = false;
                m_at += plainBytes;
                return;
            }
            if (word & highBits)
                ascii = false;
            m_at += 8;
        }
    }

    // At the character after a backslash; leaves m_at on the escape's last character.
    bool escape()
    {
        switch (*m_at) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            return true;
        case 'u': {
            if (m_end - m_at < 5)
                return false;
            // Each \u escape is one UTF-16 code unit, surrogates too, as Qt's parser reads it.
            if (!std::all_of(m_at + 1, m_at + 5, [](char c) { return std::isxdigit(uchar(c)) != 0; }))
                return false;
            m_at += 4;
            return true;
        }
        default:
            return false;
        }
    }

    bool literal(const char *word)
    {
        const auto length = qsizetype(std::strlen(word));
        if (m_end - m_at < length || std::memcmp(m_at, word, size_t(length)) != 0)
            return false;
        addLeaf(Literal, false, m_at, m_at + length);
        m_at += length;
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, as JSON has it. Whatever follows is checked by the
    // container. A number a double cannot hold (too large or too small) is left to Qt.
    bool number()
    {
        const char *const begin = m_at;
        take('-');
        if (!take('0')) {
            if (!isDigit())
                return false;
            while (isDigit())
                ++m_at;
        }
        if (take('.') && !digits())
            return false;
        const bool exponent = take('e') || take('E');
        if (exponent && !(take('+') || take('-'), digits()))
            return false;
        // Short numbers without an exponent always fit.
        if (exponent || m_at - begin > 15) {
            double value = 0;
            const auto [end, error] = std::from_chars(begin, m_at, value);
            if (error != std::errc() || !std::isfinite(value))
                return false;
        }
        addLeaf(Number, false, begin, m_at);
        return true;
    }
    // At least one digit.
    bool digits()
    {
        const char *const first = m_at;
        while (isDigit())
            ++m_at;
        return m_at != first;
    }

    const char *const m_begin;
    const char *m_at;
    const char *const m_end;
    QVarLengthArray<Node, 48> &m_nodes;
};

namespace {

// The text of a string's bytes with escapes, which the parser has checked.
QString unescaped(QByteArrayView bytes)
{
    // UTF-16 never takes more code units than UTF-8 takes bytes, nor an escape more than its characters.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    // The runs between escapes are whole characters; a byte order mark in the text is kept, as Qt's parser does.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while (at != end) {
        const auto *backslash = static_cast<const char *>(std::memchr(at, '\\', size_t(end - at)));
        const char *const runEnd = backslash ? backslash : end;
        out = utf8.appendToBuffer(out, QByteArrayView(at, runEnd));
        if (!backslash)
            break;
        const char kind = backslash[1];
        at = backslash + 2;
        switch (kind) {
        case 'b': *out++ = u'\b'; break;
        case 'f': *out++ = u'\f'; break;
        case 'n': *out++ = u'\n'; break;
        case 'r': *out++ = u'\r'; break;
        case 't': *out++ = u'\t'; break;
        case 'u':
            *out++ = QChar(QByteArrayView(at, 4).toUShort(nullptr, 16));
            at += 4;
            break;
        default: *out++ = QLatin1Char(kind); break; // " \ /
        }
    }
    text.truncate(out - text.constData());
    return text;
}

} // namespace

InPlaceJson::InPlaceJson(QByteArrayView bytes, InvalidUtf8 invalidUtf8) : m_bytes(bytes)
{
    // A value takes about ten bytes of a stored list (a key or a short field): room for one in eight bytes
    // spares growing (and copying) the list again and again; pages of it never written are never touched.
    constexpr qsizetype bytesPerNode = 8;
    constexpr qsizetype mostReserved = qsizetype(1) << 22;
    m_nodes.reserve(std::min(bytes.size() / bytesPerNode, mostReserved));
    if (Parser(bytes, m_nodes).document())
        return;
    m_nodes.clear();
    m_nodes.squeeze();
    QJsonParseError error;
    QJsonDocument document = qtJsonDocument(bytes, &error);
    if (error.error == QJsonParseError::IllegalUTF8String && invalidUtf8 == InvalidUtf8::Replace)
        document = qtJsonDocument(QString::fromUtf8(bytes).toUtf8());
    if (document.isObject())
        m_qt = document.object();
    else if (document.isArray())
        m_qt = document.array();
}

InPlaceJsonValue InPlaceJson::root() const
{
    return m_nodes.isEmpty() ? InPlaceJsonValue(m_qt) : InPlaceJsonValue(this, 0);
}

bool InPlaceJsonValue::hasKind(int kind) const
{
    return m_node >= 0 && m_document->m_nodes[m_node].kind == kind;
}

const QJsonValue &InPlaceJsonValue::qt() const
{
    static const QJsonValue undefined(QJsonValue::Undefined);
    return m_qt ? *m_qt : undefined;
}

QByteArrayView InPlaceJsonValue::bytes() const
{
    const InPlaceJson::Node &node = m_document->m_nodes[m_node];
    return m_document->m_bytes.sliced(node.begin, qsizetype(node.end) - node.begin);
}

bool InPlaceJsonValue::isUndefined() const
{
    return m_document ? m_node < 0 : qt().isUndefined();
}

bool InPlaceJsonValue::isNull() const
{
    return m_document ? hasKind(InPlaceJson::Literal) && bytes() == "null" : qt().isNull();
}

bool InPlaceJsonValue::isBool() const
{
    return m_document ? hasKind(InPlaceJson::Literal) && bytes() != "null" : qt().isBool();
}

bool InPlaceJsonValue::isDouble() const
{
    return m_document ? hasKind(InPlaceJson::Number) : qt().isDouble();
}

bool InPlaceJsonValue::isString() const
{
    return m_document ? hasKind(InPlaceJson::String) : qt().isString();
}

bool InPlaceJsonValue::isObject() const
{
    return m_document ? hasKind(InPlaceJson::Object) : qt().isObject();
}

bool InPlaceJsonValue::isArray() const
{
    return m_document ? hasKind(InPlaceJson::Array) : qt().isArray();
}

bool InPlaceJsonValue::toBool() const
{
    return m_document ? hasKind(InPlaceJson::Literal) && bytes() == "true" : qt().toBool();
}

namespace {
// A number without fraction or exponent that fits in 64 bits, which Qt's parser keeps as an integer.
std::optional<qint64> plainInteger(QByteArrayView number)
{
    qint64 value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}
} // namespace

// Other numbers are the nearest double, as Qt's parser reads them; the parser took only such as a double holds.
double InPlaceJsonValue::toDouble() const
{
    if (!m_document)
        return qt().toDouble();
    if (!hasKind(InPlaceJson::Number))
        return 0;
    const QByteArrayView number = bytes();
    if (const std::optional<qint64> integer = plainInteger(number))
        return double(*integer);
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

qint64 InPlaceJsonValue::toInteger(qint64 fallback) const
{
    if (!m_document)
        return qt().toInteger(fallback);
    if (!hasKind(InPlaceJson::Number))
        return fallback;
    if (const std::optional<qint64> integer = plainInteger(bytes()))
        return *integer;
    // Any other number counts when it is whole (1.0, 1e3) and within 64 bits.
    constexpr double twoTo63 = 9223372036854775808.0;
    const double value = toDouble();
    return std::trunc(value) == value && value >= -twoTo63 && value < twoTo63 ? qint64(value) : fallback;
}

QString InPlaceJsonValue::toString() const
{
    return string().value_or(QString());
}

template <typename Matches>
InPlaceJsonValue InPlaceJsonValue::lastMember(Matches matches) const
{
    qsizetype found = -1;
    if (hasKind(InPlaceJson::Object)) {
        const auto &nodes = m_document->m_nodes;
        for (qsizetype member = m_node + 1; member < nodes[m_node].next; member = nodes[member + 1].next) {
            const InPlaceJson::Node &name = nodes[member];
            if (matches(m_document->m_bytes.sliced(name.begin, qsizetype(name.end) - name.begin)))
                found = member + 1;
        }
    }
    return InPlaceJsonValue(m_document, found);
}

InPlaceJsonValue InPlaceJsonValue::operator[](QLatin1StringView key) const
{
    if (!m_document)
        return InPlaceJsonValue(qt().toObject().value(key));
    const QByteArrayView wanted(key.data(), key.size());
    return lastMember([wanted](QByteArrayView name) { return name == wanted; });
}

InPlaceJsonValue InPlaceJsonValue::value(QStringView key) const
{
    if (!m_document)
        return InPlaceJsonValue(qt().toObject().value(key));
    // Byte by byte as Latin-1: a key that is not ASCII never equals an ASCII one, read either way.
    return lastMember([key](QByteArrayView name) {
        if (name.size() != key.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (uchar(name[i]) != key[i].unicode())
                return false;
        return true;
    });
}

InPlaceJsonValue InPlaceJsonValue::at(qsizetype index) const
{
    if (!m_document)
        return InPlaceJsonValue(qt().toArray().at(index));
    if (hasKind(InPlaceJson::Array) && index >= 0) {
        const auto &nodes = m_document->m_nodes;
        for (qsizetype element = m_node + 1; element < nodes[m_node].next; element = nodes[element].next)
            if (index-- == 0)
                return InPlaceJsonValue(m_document, element);
    }
    return InPlaceJsonValue(m_document, -1);
}

bool InPlaceJsonValue::isEmptyArray() const
{
    if (!m_document)
        return qt().isArray() && qt().toArray().isEmpty();
    return hasKind(InPlaceJson::Array) && m_document->m_nodes[m_node].next == m_node + 1;
}

bool InPlaceJsonValue::everyElementIsObject() const
{
    const Elements all = elements();
    return std::all_of(all.begin(), all.end(), [](const InPlaceJsonValue &element) { return element.isObject(); });
}

InPlaceJsonValue::Elements InPlaceJsonValue::elements() const
{
    Elements all(*this);
    if (!m_document)
        all.m_qt = qt().toArray();
    return all;
}

InPlaceJsonValue::Elements::Iterator InPlaceJsonValue::Elements::begin() const
{
    if (!m_array.m_document)
        return Iterator(this, 0);
    return Iterator(this, m_array.hasKind(InPlaceJson::Array) ? m_array.m_node + 1 : -1);
}

InPlaceJsonValue::Elements::Iterator InPlaceJsonValue::Elements::end() const
{
    if (!m_array.m_document)
        return Iterator(this, m_qt.size());
    return Iterator(this, m_array.hasKind(InPlaceJson::Array) ? qsizetype(m_array.m_document->m_nodes[m_array.m_node].next) : -1);
}

InPlaceJsonValue InPlaceJsonValue::Elements::Iterator::operator*() const
{
    if (!m_elements->m_array.m_document)
        return InPlaceJsonValue(m_elements->m_qt.at(m_at));
    return InPlaceJsonValue(m_elements->m_array.m_document, m_at);
}

InPlaceJsonValue::Elements::Iterator &InPlaceJsonValue::Elements::Iterator::operator++()
{
    m_at = m_elements->m_array.m_document ? m_elements->m_array.m_document->m_nodes[m_at].next : m_at + 1;
    return *this;
}

std::optional<QString> InPlaceJsonValue::string() const
{
    if (!m_document)
        return qt().isString() ? std::optional(qt().toString()) : std::nullopt;
    if (!hasKind(InPlaceJson::String))
        return std::nullopt;
    return m_document->m_nodes[m_node].escaped ? unescaped(bytes()) : utf8Text(bytes());
}

std::optional<QByteArrayView> InPlaceJsonValue::plainTextBytes() const
{
    if (!hasKind(InPlaceJson::String) || m_document->m_nodes[m_node].escaped)
        return std::nullopt;
    return bytes();
}

bool InPlaceJsonValue::operator==(QLatin1StringView text) const
{
    if (hasKind(InPlaceJson::String) && !m_document->m_nodes[m_node].escaped)
        return bytes() == QByteArrayView(text.data(), text.size());
    const std::optional<QString> own = string();
    return own && *own == text;
}

QJsonObject InPlaceJsonValue::toObject() const
{
    if (!m_document)
        return qt().toObject();
    if (!hasKind(InPlaceJson::Object))
        return QJsonObject();
    return qtJsonDocument(bytes()).object();
}

QJsonDocument qtJsonDocument(QByteArrayView json, QJsonParseError *error)
{
    // A text's first character follows its opening quote. A mark after any other quote is inside a text
    // (after an escaped quote), where the escape reads the same, or outside every text, where JSON allows it
    // in neither form.
    static const QByteArray quotedMark = QByteArrayLiteral("\"\xEF\xBB\xBF");
    const QByteArray bytes = QByteArray::fromRawData(json.data(), json.size());
    if (!bytes.contains(quotedMark))
        return QJsonDocument::fromJson(bytes, error);
    return QJsonDocument::fromJson(json.toByteArray().replace(quotedMark, QByteArrayLiteral("\"\\ufeff")), error);
}
