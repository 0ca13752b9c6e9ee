#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <iterator>
#include <optional>

class InPlaceJson;

// One value of an InPlaceJson, or a value of Qt's JSON. A member or element that is not there is
// undefined, and everything asked of an undefined value is empty, as with QJsonValue. The scalar
// accessors answer as QJsonValue's of the same name do, so that record readers take either.
class InPlaceJsonValue {
public:
    InPlaceJsonValue() = default;
    explicit InPlaceJsonValue(QJsonValue value) : m_qt(std::move(value)) {}

    bool isUndefined() const;
    bool isNull() const;
    bool isBool() const;
    bool isDouble() const; // any number, as with QJsonValue
    bool isString() const;
    bool isObject() const;
    bool isArray() const;

    bool toBool() const;
    double toDouble() const;
    // The number when it is an integer that fits in 64 bits; `fallback` otherwise.
    qint64 toInteger(qint64 fallback) const;
    QString toString() const; // empty unless a string

    // The member `key` of an object; where a key repeats, its last value (as Qt's parser reads it).
    // Keys asked for are ASCII.
    InPlaceJsonValue operator[](QLatin1StringView key) const;
    InPlaceJsonValue value(QStringView key) const;
    // Element `index` of an array.
    InPlaceJsonValue at(qsizetype index) const;
    bool isEmptyArray() const;
    bool everyElementIsObject() const; // of an array; true for an empty one

    // The elements of an array in order; nothing for anything else.
    class Elements;
    Elements elements() const;

    // The text, when this is a string.
    std::optional<QString> string() const;
    // The bytes of an in-place string that holds no escapes, which are its text in UTF-8; nothing for any
    // other value. Readers of short, often repeated texts (ids) use them without making a QString.
    std::optional<QByteArrayView> plainTextBytes() const;
    bool operator==(QLatin1StringView text) const; // a string with exactly this text

    // This object as Qt's JSON; empty for anything else. Costs a parse: for the rare values that need it.
    QJsonObject toObject() const;

private:
    friend class InPlaceJson;
    InPlaceJsonValue(const InPlaceJson *document, qsizetype node) : m_document(document), m_node(node) {}
    bool hasKind(int kind) const;
    QByteArrayView bytes() const; // of an in-place value
    const QJsonValue &qt() const;  // of a value of Qt's JSON
    template <typename Matches>
    InPlaceJsonValue lastMember(Matches matches) const;

    const InPlaceJson *m_document = nullptr; // null: the value is m_qt
    qsizetype m_node = -1; // in m_document; -1: undefined
    // Qt's value, made only for one (nothing is undefined): in-place values are made and copied for every
    // field read, and an empty optional costs nothing to make, copy or destroy.
    std::optional<QJsonValue> m_qt;
};

// A JSON document read in place from its bytes: a flat list of its values that points into the bytes,
// so nothing is copied until a text is asked for. Plain JSON is read here; anything unusual (escapes
// in keys or outside the common ones, control characters in texts, numbers beyond what a double holds,
// deep nesting, bytes that are not UTF-8) goes to Qt's parser, so every document reads exactly as
// qtJsonDocument below reads it.
class InPlaceJson {
public:
    // What becomes of bytes that are not UTF-8: a stream's event reads them as U+FFFD; a stored document
    // that holds them is not JSON, as for Qt's parser.
    enum class InvalidUtf8 { Replace, Refuse };

    // `bytes` must outlive the document and its values; the document must stay where it is while its
    // values are used.
    InPlaceJson(QByteArrayView bytes, InvalidUtf8 invalidUtf8);
    InPlaceJson(const InPlaceJson &) = delete;
    InPlaceJson &operator=(const InPlaceJson &) = delete;

    // The whole document; undefined when the bytes are not JSON.
    InPlaceJsonValue root() const;

    enum Kind : quint8 { Literal, Number, String, Array, Object };
    // Sixteen bytes: a long stored list has millions of values. Offsets of 32 bits hold documents below
    // 4 GiB; a larger one goes to Qt's parser.
    struct Node {
        quint32 begin; // the value's bytes; for a string, inside its quotes
        quint32 end;
        quint32 next; // the node after this value and everything in it
        Kind kind;
        bool escaped; // a string with escapes: its text needs decoding
    };

private:
    friend class InPlaceJsonValue;
    class Parser;

    QByteArrayView m_bytes;
    QVarLengthArray<Node, 48> m_nodes; // in document order; an object's members are key, value, key, value…
    QJsonValue m_qt{QJsonValue::Undefined}; // when Qt's parser read the document
};

// Iterates the elements of an array, in place or of Qt's JSON.
class InPlaceJsonValue::Elements {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = InPlaceJsonValue;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = InPlaceJsonValue;

        InPlaceJsonValue operator*() const;
        Iterator &operator++();
        bool operator==(const Iterator &) const = default;

    private:
        friend class Elements;
        Iterator(const Elements *elements, qsizetype at) : m_elements(elements), m_at(at) {}
        const Elements *m_elements;
        qsizetype m_at; // a node in place, or an index into m_qt
    };

    Iterator begin() const;
    Iterator end() const;

private:
    friend class InPlaceJsonValue;
    explicit Elements(const InPlaceJsonValue &array) : m_array(array) {}
    InPlaceJsonValue m_array;
    QJsonArray m_qt;
};

// Qt's parser, reading every text exactly. On its own it drops a byte order mark that begins a text without
// escapes (it decodes such a text as if it were a file); here that mark reaches it escaped. A mark before
// the whole document is not part of it, and is skipped as Qt skips it.
QJsonDocument qtJsonDocument(QByteArrayView json, QJsonParseError *error = nullptr);
