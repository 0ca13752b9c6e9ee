#pragma once

// Strict reading and writing of record fields in JSON objects, shared by every stored or transmitted record.
//
// Reading: a required key must be present with a value of the right JSON type, otherwise a DecodeError
// naming the key is thrown; an optional key that is absent or null gives std::nullopt; other keys are
// ignored. Writing: optional fields are written only when present, never as null. UUIDs are written in
// upper case and read in either case.

#include "core/DecodeError.h"
#include "core/InPlaceJson.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

// How dates appear in a document: the store keeps seconds since 2001-01-01 00:00:00 UTC as a number;
// files made for the user carry ISO 8601 text in UTC with whole seconds.
enum class DateForm { SecondsSince2001, Iso8601 };

// Every record type provides a specialisation next to its declaration:
//   template <> Record fromJson<Record>(const QJsonObject &, DateForm);
// Records that are read in bulk also read an object in place:
//   template <> Record fromJson<Record>(const InPlaceJsonValue &, DateForm);
// Any other record is read in place through Qt's form of its object.
template <typename T>
T fromJson(const QJsonObject &object, DateForm form = DateForm::SecondsSince2001);
template <typename T>
T fromJson(const InPlaceJsonValue &object, DateForm form = DateForm::SecondsSince2001)
{
    return fromJson<T>(object.toObject(), form);
}

namespace JsonFields {

// The readers of one field take a QJsonObject, or an InPlaceJsonValue that holds an object; both read the
// same documents alike.
template <typename Object>
QString requiredString(const Object &object, const QString &key);
template <typename Object>
std::optional<QString> optionalString(const Object &object, const QString &key);

template <typename Object>
bool requiredBool(const Object &object, const QString &key);
template <typename Object>
std::optional<bool> optionalBool(const Object &object, const QString &key);

// Integral JSON numbers that fit in 64 bits; 1.5 or 1e30 fail.
template <typename Object>
qint64 requiredInt64(const Object &object, const QString &key);
template <typename Object>
std::optional<qint64> optionalInt64(const Object &object, const QString &key);

template <typename Object>
double requiredDouble(const Object &object, const QString &key);
template <typename Object>
std::optional<double> optionalDouble(const Object &object, const QString &key);

// Canonical 36-character form, either case.
template <typename Object>
QUuid requiredUuid(const Object &object, const QString &key);
template <typename Object>
std::optional<QUuid> optionalUuid(const Object &object, const QString &key);

template <typename Object>
QDateTime requiredDate(const Object &object, const QString &key, DateForm form);
template <typename Object>
std::optional<QDateTime> optionalDate(const Object &object, const QString &key, DateForm form);

QJsonArray requiredArray(const QJsonObject &object, const QString &key);
InPlaceJsonValue requiredArray(const InPlaceJsonValue &object, const QString &key);
QJsonObject requiredObject(const QJsonObject &object, const QString &key);
QStringList requiredStringList(const QJsonObject &object, const QString &key);

namespace detail {
inline QJsonObject objectOf(const QJsonValue &element)
{
    return element.toObject();
}
inline const InPlaceJsonValue &objectOf(const InPlaceJsonValue &element)
{
    return element;
}
inline const QJsonArray &elementsOf(const QJsonArray &array)
{
    return array;
}
inline InPlaceJsonValue::Elements elementsOf(const InPlaceJsonValue &array)
{
    return array.elements();
}
} // namespace detail

// An array of records under `key` (a QJsonArray, or an InPlaceJsonValue that holds an array); any element
// that is not a decodable object fails the whole list.
template <typename T, typename Array>
QList<T> listFromArray(const Array &array, const QString &key, DateForm form)
{
    const auto &elements = detail::elementsOf(array);
    QList<T> list;
    list.reserve(std::distance(elements.begin(), elements.end()));
    for (const auto &element : elements) {
        if (!element.isObject())
            throw DecodeError(key, QStringLiteral("holds an element that is not an object"));
        list.append(fromJson<T>(detail::objectOf(element), form));
    }
    return list;
}

template <typename T, typename Object>
QList<T> requiredList(const Object &object, const QString &key, DateForm form)
{
    return listFromArray<T>(requiredArray(object, key), key, form);
}

// A whole document holding a JSON array of records; fails as a whole when any element does not decode.
template <typename T>
QList<T> decodeList(QByteArrayView json, DateForm form)
{
    const QString documentKey = QStringLiteral("(document)");
    const InPlaceJson document(json, InPlaceJson::InvalidUtf8::Refuse);
    const InPlaceJsonValue root = document.root();
    if (root.isUndefined())
        throw DecodeError(documentKey, QStringLiteral("is not JSON"));
    if (!root.isArray())
        throw DecodeError(documentKey, QStringLiteral("is not an array"));
    return listFromArray<T>(root, documentKey, form);
}

// Scalars as they are written.
QString uuidText(const QUuid &uuid);
// Both date forms read and write the same instants, from year 1 to year 5169; a date outside them is
// refused by the readers and written as the nearest one inside (an unset date as 2001-01-01), so
// nothing is ever written that cannot be read back.
QJsonValue dateValue(const QDateTime &date, DateForm form);
QDateTime dateFromValue(const QJsonValue &value, DateForm form, const QString &key);

// Writers of optional fields: nothing is written when the value is absent.
void insertOptional(QJsonObject &object, const QString &key, const std::optional<QString> &value);
void insertOptional(QJsonObject &object, const QString &key, const std::optional<bool> &value);
void insertOptional(QJsonObject &object, const QString &key, const std::optional<qint64> &value);
void insertOptional(QJsonObject &object, const QString &key, const std::optional<double> &value);
void insertOptional(QJsonObject &object, const QString &key, const std::optional<QUuid> &value);
void insertOptional(QJsonObject &object, const QString &key, const std::optional<QDateTime> &value,
                    DateForm form);

template <typename T>
QJsonArray arrayOf(const QList<T> &records, DateForm form)
{
    QJsonArray array;
    for (const T &record : records)
        array.append(toJson(record, form));
    return array;
}

template <typename T>
QByteArray encodeList(const QList<T> &records, DateForm form, QJsonDocument::JsonFormat format)
{
    return QJsonDocument(arrayOf(records, form)).toJson(format);
}

// One table from enumeration case to its stored string, used in both directions.
template <typename E, std::size_t N>
using EnumTable = std::array<std::pair<E, QLatin1String>, N>;

template <typename E, std::size_t N>
QString enumText(const EnumTable<E, N> &table, E value)
{
    for (const auto &[entry, text] : table) {
        if (entry == value)
            return text;
    }
    Q_UNREACHABLE();
}

template <typename E, std::size_t N>
std::optional<E> enumFromText(const EnumTable<E, N> &table, QStringView text)
{
    for (const auto &[entry, name] : table) {
        if (text == name)
            return entry;
    }
    return std::nullopt;
}

// A required string turned into a value by `parse`, which gives nothing for a text it does not know.
template <typename Object, typename Parse>
auto requiredParsed(const Object &object, const QString &key, Parse parse)
{
    const QString text = requiredString(object, key);
    if (const auto value = parse(text))
        return *value;
    throw DecodeError(key, QStringLiteral("unknown value \"%1\"").arg(text));
}

template <typename Object, typename E, std::size_t N>
E requiredEnum(const Object &object, const QString &key, const EnumTable<E, N> &table)
{
    return requiredParsed(object, key, [&table](const QString &text) { return enumFromText(table, text); });
}

} // namespace JsonFields
