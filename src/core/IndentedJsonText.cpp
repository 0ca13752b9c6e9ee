/*
 * Turns a JSON value into indented text by recursion: append picks the form by the value's type
 * and calls itself one step deeper for each element or member. A call ends its output right after
 * the value, without a line break, so the array or object around it adds the comma and newline.
 */
#include "core/IndentedJsonText.h"

#include "core/JsonStringWriter.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

namespace IndentedJsonText {
namespace {

constexpr int stepSpaces = 4;

void indent(QByteArray &out, int depth)
{
    out.append(qsizetype(depth) * stepSpaces, ' ');
}

// In quotes, escaped as Qt escapes it.
void appendString(QByteArray &out, QStringView text)
{
    out.append('"');
    JsonStringWriter::append(out, text);
    out.append('"');
}

void appendNumber(QByteArray &out, const QJsonValue &value)
{
    // Qt keeps whole numbers given as integers apart from doubles, and writes each in its own way.
    const QCborValue number = QCborValue::fromJsonValue(value);
    // Integers keep all their digits this way: 9007199254740993 would become 9007199254740992 as a
    // double.
    if (number.isInteger()) {
        out.append(QByteArray::number(number.toInteger()));
    } else {
        const double d = number.toDouble();
        // The fewest digits that read back as the same double; JSON has no infinity or NaN, so
        // these become null.
        out.append(qIsFinite(d) ? QByteArray::number(d, 'g', QLocale::FloatingPointShortest) : QByteArray("null"));
    }
}

} // namespace

void append(QByteArray &out, const QJsonValue &value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double:
        appendNumber(out, value);
        return;
    case QJsonValue::String:
        appendString(out, value.toString());
        return;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // Written for an empty array too, whose closing bracket then stands on its own line.
        out.append("[\n", 2);
        for (qsizetype i = 0; i < array.size(); ++i) {
            indent(out, depth + 1);
            append(out, array.at(i), depth + 1);
            out.append(i + 1 < array.size() ? ",\n" : "\n");
        }
        indent(out, depth);
        out.append(']');
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out.append("{\n", 2);
        for (auto member = object.begin(); member != object.end(); ++member) {
            // At depth 1, members get 8 spaces and the closing brace 4.
            indent(out, depth + 1);
            appendString(out, member.key());
            out.append(": ", 2);
            append(out, member.value(), depth + 1);
            out.append(member + 1 != object.end() ? ",\n" : "\n");
        }
        indent(out, depth);
        out.append('}');
        return;
    }
    case QJsonValue::Null:
    // Undefined has no JSON form, so it is written as null and the text stays valid.
    case QJsonValue::Undefined:
        out.append("null", 4);
        return;
    }
}

} // namespace IndentedJsonText
