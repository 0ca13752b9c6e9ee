#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QVarLengthArray>
#include <optional>

class EventJson;

// One value of an EventJson, or a value of Qt's JSON. A member or element that is not there is
// undefined, and everything asked of an undefined value is empty, as with QJsonValue.
class EventJsonValue {
public:
    EventJsonValue() = default;
    explicit EventJsonValue(QJsonValue value) : m_qt(std::move(value)) {}

    bool isObject() const;
    bool isArray() const;
    bool isString() const;

    // The member `key` of an object; where a key repeats, its last value (as Qt's parser reads it).
    EventJsonValue operator[](QLatin1StringView key) const;
    // Element `index` of an array.
    EventJsonValue at(qsizetype index) const;
    bool isEmptyArray() const;
    bool everyElementIsObject() const; // of an array; true for an empty one

    // The text, when this is a string.
    std::optional<QString> string() const;
    bool operator==(QLatin1StringView text) const; // a string with exactly this text

    // This object as Qt's JSON; empty for anything else. Costs a parse: for the rare events that need it.
    QJsonObject toObject() const;

private:
    friend class EventJson;
    EventJsonValue(const EventJson *document, qsizetype node) : m_document(document), m_node(node) {}
    bool hasKind(int kind) const;

    const EventJson *m_document = nullptr; // null: the value is m_qt
    qsizetype m_node = -1; // in m_document; -1: undefined
    QJsonValue m_qt{QJsonValue::Undefined};
};

// A JSON document read in place from the bytes of one stream event: a flat list of its values that
// points into the bytes, so nothing is copied until a text is asked for. Plain JSON is read here;
// anything unusual (escapes outside the common ones, control characters in texts, numbers with an
// exponent or many digits, bytes that are not UTF-8, deep nesting) goes to Qt's parser, so every
// document reads exactly as QJsonDocument reads it. Bytes that are not UTF-8 read as U+FFFD.
class EventJson {
public:
    // `bytes` must outlive the document and its values; the document must stay where it is while its
    // values are used.
    explicit EventJson(QByteArrayView bytes);
    EventJson(const EventJson &) = delete;
    EventJson &operator=(const EventJson &) = delete;

    // The whole document; undefined when the bytes are not JSON.
    EventJsonValue root() const;

    enum Kind : quint8 { Literal, Number, String, Array, Object };
    struct Node {
        Kind kind;
        bool escaped; // a string with escapes: its text needs decoding
        qsizetype begin; // the value's bytes; for a string, inside its quotes
        qsizetype end;
        qsizetype next; // the node after this value and everything in it
    };

private:
    friend class EventJsonValue;
    class Parser;

    QByteArrayView m_bytes;
    QVarLengthArray<Node, 48> m_nodes; // in document order; an object's members are key, value, key, value…
    QJsonValue m_qt{QJsonValue::Undefined}; // when Qt's parser read the document
};
