/*
 * Turns the bytes of one JSON document into a flat node list, and answers lookups on it by walking
 * indexes instead of building a tree. The constructor tries the strict in-place parser first and
 * hands the bytes to Qt when that gives up, so a document is backed either by nodes or by a
 * QJsonValue. Values carry the same split: with a document pointer they use a node index, without
 * one they ask Qt. Text is decoded only when it is requested.
 */
#include "providers/EventJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cctype>
#include <cstring>

// Reads the plain JSON that services send. It gives up (false) on anything it does not read exactly as
// Qt's parser does; the document then goes to Qt's parser, which also decides whether it is JSON at all.
class EventJson::Parser {
public:
    Parser(QByteArrayView bytes, QVarLengthArray<Node, 48> &nodes)
        : m_begin(bytes.data()), m_at(m_begin), m_end(m_begin + bytes.size()), m_nodes(nodes)
    {
    }

    // Succeeds only if one object or array, with optional white space around it, uses up every
    // byte; a bare string or number at the top, or anything trailing, returns false.
    bool document()
    {
        skipSpace();
        if (m_at == m_end || (*m_at != '{' && *m_at != '['))
            return false;
        if (!value(0))
            return false;
        skipSpace();
        return m_at == m_end;
    }

private:
    // The root container counts as depth 1, so 64 nested containers are read here and a 65th makes
    // the parser give up. This also bounds the recursion between value() and container().
    static constexpr int maxDepth = 64;
    static constexpr int maxNumberDigits = 15; // a double holds every such number exactly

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
    qsizetype offset(const char *at) const { return at - m_begin; }
    void addLeaf(Kind kind, bool escaped, const char *begin, const char *end)
    {
        // The size is taken before the append, so size + 1 is the index just after the new leaf:
        // with 3 nodes in the list, the leaf becomes node 3 and its next is 4.
        m_nodes.append(Node{kind, escaped, offset(begin), offset(end), m_nodes.size() + 1});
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
        // Remember the index, not a reference: appending the children may move the list's storage.
        // The end and next fields stay 0 until the closing bracket has been read.
        const qsizetype node = m_nodes.size();
        m_nodes.append(Node{kind, false, offset(m_at), 0, 0});
        ++m_at;
        skipSpace();
        if (!take(close)) {
            // Each round must read a member or element, so a comma directly before the closing
            // bracket fails in string() or value().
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
        // One past the closing bracket, so begin to end covers the whole container, brackets
        // included; toObject() relies on this to parse the slice again.
        m_nodes[node].end = offset(m_at);
        m_nodes[node].next = m_nodes.size();
        return true;
    }

    // From the opening quote. Keys with escapes are left to Qt, so that members are found by their bytes.
    bool string(bool isKey)
    {
        const char *const begin = ++m_at;
        bool escaped = false;
        bool ascii = true;
        for (;; ++m_at) {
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
                // The increment steps from the backslash to the character that names the escape.
                // escape() stops on the escape's last character, and the loop's own ++m_at then
                // moves past it, so an escaped quote is never taken for the closing one.
                if (isKey || ++m_at == m_end || !escape())
                    return false;
                escaped = true;
            }
        }
        // ASCII bytes are valid UTF-8 by themselves, so the check is needed only once a higher
        // byte was seen.
        if (!ascii && !QByteArrayView(begin, m_at).isValidUtf8())
            return false;
        addLeaf(String, escaped, begin, m_at);
        ++m_at;
        return true;
    }

    // At the character after a backslash; leaves m_at on the escape's last character.
    bool escape()
    {
        switch (*m_at) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            return true;
        case 'u': {
            // Five characters are needed: the u itself and its four hex digits.
            if (m_end - m_at < 5)
                return false;
            if (!std::all_of(m_at + 1, m_at + 5, [](char c) { return std::isxdigit(uchar(c)) != 0; }))
                return false;
            if (QChar::isSurrogate(QByteArrayView(m_at + 1, 4).toUShort(nullptr, 16)))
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

    // -?(0|[1-9][0-9]*)(\.[0-9]+)? with few digits. Whatever follows is checked by the container.
    bool number()
    {
        const char *const begin = m_at;
        take('-');
        const char *const digits = m_at;
        // After a leading 0 no further integer digits are read. In 01 the number ends at the 0,
        // and the container then fails on the 1, where it expects a comma or its closing bracket.
        if (!take('0')) {
            if (!isDigit())
                return false;
            while (isDigit())
                ++m_at;
        }
        // Counts digits without sign or point: -12.50 gives 2 here and 2 more from the fraction, 4
        // in all.
        qsizetype count = m_at - digits;
        if (take('.')) {
            const char *const fraction = m_at;
            while (isDigit())
                ++m_at;
            if (m_at == fraction)
                return false;
            count += m_at - fraction;
        }
        if (count > maxNumberDigits)
            return false;
        addLeaf(Number, false, begin, m_at);
        return true;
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
    QString text;
    // An upper bound: no UTF-8 character or escape yields more UTF-16 units than it has bytes, so
    // the text does not outgrow this.
    text.reserve(bytes.size());
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while (at != end) {
        // A backslash byte cannot occur inside a multi-byte UTF-8 character, so cutting the runs
        // here never splits one.
        const auto *backslash = static_cast<const char *>(std::memchr(at, '\\', size_t(end - at)));
        const char *const runEnd = backslash ? backslash : end;
        text += QString::fromUtf8(at, runEnd - at);
        if (!backslash)
            break;
        const char kind = backslash[1];
        at = backslash + 2;
        switch (kind) {
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u':
            text += QChar(QByteArrayView(at, 4).toUShort(nullptr, 16));
            at += 4;
            break;
        default: text += QLatin1Char(kind); break; // " \ /
        }
    }
    return text;
}

} // namespace

EventJson::EventJson(QByteArrayView bytes) : m_bytes(bytes)
{
    if (Parser(bytes, m_nodes).document())
        return;
    // A failed parse can leave nodes behind. They must go, because root() takes a non-empty list
    // to mean that the parser succeeded.
    m_nodes.clear();
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &error);
    // Qt refuses invalid UTF-8 outright. Going through QString replaces the bad sequences, and the
    // second parse then sees valid text. If that fails too, m_qt stays undefined.
    if (error.error == QJsonParseError::IllegalUTF8String)
        document = QJsonDocument::fromJson(QString::fromUtf8(bytes).toUtf8());
    if (document.isObject())
        m_qt = document.object();
    else if (document.isArray())
        m_qt = document.array();
}

EventJsonValue EventJson::root() const
{
    return m_nodes.isEmpty() ? EventJsonValue(m_qt) : EventJsonValue(this, 0);
}

bool EventJsonValue::hasKind(int kind) const
{
    // A node index of 0 or more occurs only together with a document, so testing it first also
    // guards the pointer for values backed by Qt.
    return m_node >= 0 && m_document->m_nodes[m_node].kind == kind;
}

bool EventJsonValue::isObject() const
{
    return m_document ? hasKind(EventJson::Object) : m_qt.isObject();
}

bool EventJsonValue::isArray() const
{
    return m_document ? hasKind(EventJson::Array) : m_qt.isArray();
}

bool EventJsonValue::isString() const
{
    return m_document ? hasKind(EventJson::String) : m_qt.isString();
}

EventJsonValue EventJsonValue::operator[](QLatin1StringView key) const
{
    if (!m_document)
        return EventJsonValue(m_qt.toObject().value(key));
    qsizetype found = -1;
    if (hasKind(EventJson::Object)) {
        const auto &nodes = m_document->m_nodes;
        const QByteArrayView wanted(key.data(), key.size());
        // The value sits right after its key, and its next leads to the following key. In
        // {"a":[1,2],"b":3} key a is node 1, its array node 2 with next 5, and key b node 5. The
        // scan does not stop at a match, so a repeated key ends with its last value.
        for (qsizetype member = m_node + 1; member < nodes[m_node].next; member = nodes[member + 1].next) {
            const EventJson::Node &name = nodes[member];
            if (m_document->m_bytes.sliced(name.begin, name.end - name.begin) == wanted)
                found = member + 1;
        }
    }
    return EventJsonValue(m_document, found);
}

EventJsonValue EventJsonValue::at(qsizetype index) const
{
    if (!m_document)
        return EventJsonValue(m_qt.toArray().at(index));
    if (hasKind(EventJson::Array) && index >= 0) {
        const auto &nodes = m_document->m_nodes;
        // Following next steps over everything nested in an element, so index counts direct
        // elements only. The cost grows with the index.
        for (qsizetype element = m_node + 1; element < nodes[m_node].next; element = nodes[element].next)
            if (index-- == 0)
                return EventJsonValue(m_document, element);
    }
    return EventJsonValue(m_document, -1);
}

bool EventJsonValue::isEmptyArray() const
{
    if (!m_document)
        return m_qt.isArray() && m_qt.toArray().isEmpty();
    // An array whose next is the node right after it has no elements.
    return hasKind(EventJson::Array) && m_document->m_nodes[m_node].next == m_node + 1;
}

bool EventJsonValue::everyElementIsObject() const
{
    if (!m_document) {
        const QJsonArray elements = m_qt.toArray();
        return std::all_of(elements.begin(), elements.end(), [](const QJsonValue &element) { return element.isObject(); });
    }
    // True for a value that is no array, matching the Qt branch, where toArray() gives an empty
    // array and all_of holds.
    if (!hasKind(EventJson::Array))
        return true;
    const auto &nodes = m_document->m_nodes;
    for (qsizetype element = m_node + 1; element < nodes[m_node].next; element = nodes[element].next)
        if (nodes[element].kind != EventJson::Object)
            return false;
    return true;
}

std::optional<QString> EventJsonValue::string() const
{
    if (!m_document)
        return m_qt.isString() ? std::optional(m_qt.toString()) : std::nullopt;
    if (!hasKind(EventJson::String))
        return std::nullopt;
    const EventJson::Node &node = m_document->m_nodes[m_node];
    const QByteArrayView bytes = m_document->m_bytes.sliced(node.begin, node.end - node.begin);
    return node.escaped ? unescaped(bytes) : QString::fromUtf8(bytes);
}

bool EventJsonValue::operator==(QLatin1StringView text) const
{
    // Without escapes the stored bytes are the text itself, so they are compared without building
    // a QString. Escaped strings and Qt-backed values go through string() below.
    if (hasKind(EventJson::String) && !m_document->m_nodes[m_node].escaped) {
        const EventJson::Node &node = m_document->m_nodes[m_node];
        return m_document->m_bytes.sliced(node.begin, node.end - node.begin) == QByteArrayView(text.data(), text.size());
    }
    const std::optional<QString> own = string();
    return own && *own == text;
}

QJsonObject EventJsonValue::toObject() const
{
    if (!m_document)
        return m_qt.toObject();
    if (!hasKind(EventJson::Object))
        return QJsonObject();
    // The node's range includes both braces, so the slice is a complete JSON document. fromRawData
    // only wraps the bytes, which need to last just for this parse.
    const EventJson::Node &node = m_document->m_nodes[m_node];
    return QJsonDocument::fromJson(QByteArray::fromRawData(m_document->m_bytes.data() + node.begin, node.end - node.begin)).object();
}
