#include "core/JsonFields.h"

#include "core/IsoDateText.h"
#include "core/UuidText.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace JsonFields {
namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMSecs = 978307200000;

// The instants a document may hold, the same in both date forms, so that whatever one form reads the
// other can write and read back: from the start of year 1 (ISO 8601 text has four-digit years) to
// 10^11 seconds (about 3000 years) after 2001, beyond which the instant is no date anyone wrote.
constexpr qint64 maxSecondsFromReference = 100'000'000'000;
constexpr qint64 firstDateMSecs = -62135596800000; // 0001-01-01T00:00:00Z
constexpr qint64 endDateMSecs = referenceDateMSecs + maxSecondsFromReference * 1000; // excluded
const QString outOfRangeProblem = QStringLiteral("is not a date between the years 1 and 5169");

bool inDateRange(qint64 msecsSinceEpoch)
{
    return msecsSinceEpoch >= firstDateMSecs && msecsSinceEpoch < endDateMSecs;
}

// The date as it is written: an unset date as the reference date, one outside the range as its nearest end
// (the last whole second, which ISO 8601 text can carry).
QDateTime writableDate(const QDateTime &date)
{
    const auto utcAt = [](qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()); };
    if (!date.isValid())
        return utcAt(referenceDateMSecs);
    const qint64 msecs = date.toMSecsSinceEpoch();
    if (msecs < firstDateMSecs)
        return utcAt(firstDateMSecs);
    if (msecs >= endDateMSecs)
        return utcAt(endDateMSecs - 1000);
    return date;
}

[[noreturn]] void fail(const QString &key, const QString &problem)
{
    throw DecodeError(key, problem);
}

// The value under `key`, or nothing when the key is absent or null.
template <typename Object>
auto present(const Object &object, const QString &key) -> std::optional<decltype(object.value(key))>
{
    auto value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

template <typename Object>
auto required(const Object &object, const QString &key)
{
    auto value = object.value(key);
    if (value.isUndefined())
        fail(key, QStringLiteral("is missing"));
    return value;
}

template <typename Value>
QString stringFrom(const Value &value, const QString &key)
{
    if (!value.isString())
        fail(key, QStringLiteral("is not a string"));
    return value.toString();
}

template <typename Value>
bool boolFrom(const Value &value, const QString &key)
{
    if (!value.isBool())
        fail(key, QStringLiteral("is not a Boolean"));
    return value.toBool();
}

template <typename Value>
qint64 int64From(const Value &value, const QString &key)
{
    if (!value.isDouble())
        fail(key, QStringLiteral("is not a number"));
    // toInteger gives its fallback for fractions and out-of-range values; two fallbacks tell them apart.
    const qint64 integer = value.toInteger(0);
    if (integer != value.toInteger(1))
        fail(key, QStringLiteral("is not a 64-bit integer"));
    return integer;
}

template <typename Value>
double doubleFrom(const Value &value, const QString &key)
{
    if (!value.isDouble())
        fail(key, QStringLiteral("is not a number"));
    return value.toDouble();
}

template <typename Value>
QUuid uuidFrom(const Value &value, const QString &key)
{
    if (const std::optional<QUuid> uuid = UuidText::fromCanonical(stringFrom(value, key)))
        return *uuid;
    fail(key, QStringLiteral("is not a UUID"));
}

// An id read in place is read from its bytes: no text is made for it.
QUuid uuidFrom(const InPlaceJsonValue &value, const QString &key)
{
    const std::optional<QByteArrayView> bytes = value.plainTextBytes();
    if (!bytes)
        return uuidFrom<InPlaceJsonValue>(value, key);
    if (const std::optional<QUuid> uuid = UuidText::fromCanonical(*bytes))
        return *uuid;
    fail(key, QStringLiteral("is not a UUID"));
}

template <typename Value>
QDateTime dateFrom(const Value &value, DateForm form, const QString &key)
{
    QDateTime date;
    if (form == DateForm::SecondsSince2001) {
        const double seconds = doubleFrom(value, key);
        if (!(qAbs(seconds) < double(maxSecondsFromReference)))
            fail(key, outOfRangeProblem);
        // In UTC as a time spec, not a time zone object: such a date is held inline, where one with a zone
        // allocates its own copy of the zone (a store holds hundreds of thousands of dates).
        date = QDateTime::fromMSecsSinceEpoch(referenceDateMSecs + qRound64(seconds * 1000.0), Qt::UTC);
    } else {
        // Whole seconds only, with "Z" or a numeric offset; fractions are refused. The form this program
        // writes is read directly, anything else by Qt's parser.
        static const QRegularExpression isoDate(
            QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
        const QString text = stringFrom(value, key);
        if (const std::optional<qint64> msecs = IsoDateText::fromUtcText(text))
            date = QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
        else if (isoDate.match(text).hasMatch())
            date = QDateTime::fromString(text, Qt::ISODate).toUTC();
        if (!date.isValid())
            fail(key, QStringLiteral("is not an ISO 8601 date"));
    }
    if (!inDateRange(date.toMSecsSinceEpoch()))
        fail(key, outOfRangeProblem);
    return date;
}

// The optional field under `key` read with `read`; nothing when the key is absent or null.
template <typename Object, typename Read>
auto optionalField(const Object &object, const QString &key, Read read)
    -> std::optional<decltype(read(object.value(key), key))>
{
    const auto value = present(object, key);
    return value ? std::optional(read(*value, key)) : std::nullopt;
}

template <typename Object>
auto requiredArrayValue(const Object &object, const QString &key)
{
    const auto value = required(object, key);
    if (!value.isArray())
        fail(key, QStringLiteral("is not an array"));
    return value;
}

} // namespace

template <typename Object>
QString requiredString(const Object &object, const QString &key)
{
    return stringFrom(required(object, key), key);
}

template <typename Object>
std::optional<QString> optionalString(const Object &object, const QString &key)
{
    return optionalField(object, key, [](const auto &value, const QString &name) { return stringFrom(value, name); });
}

template <typename Object>
bool requiredBool(const Object &object, const QString &key)
{
    return boolFrom(required(object, key), key);
}

template <typename Object>
std::optional<bool> optionalBool(const Object &object, const QString &key)
{
    return optionalField(object, key, [](const auto &value, const QString &name) { return boolFrom(value, name); });
}

template <typename Object>
qint64 requiredInt64(const Object &object, const QString &key)
{
    return int64From(required(object, key), key);
}

template <typename Object>
std::optional<qint64> optionalInt64(const Object &object, const QString &key)
{
    return optionalField(object, key, [](const auto &value, const QString &name) { return int64From(value, name); });
}

template <typename Object>
double requiredDouble(const Object &object, const QString &key)
{
    return doubleFrom(required(object, key), key);
}

template <typename Object>
std::optional<double> optionalDouble(const Object &object, const QString &key)
{
    return optionalField(object, key, [](const auto &value, const QString &name) { return doubleFrom(value, name); });
}

template <typename Object>
QUuid requiredUuid(const Object &object, const QString &key)
{
    return uuidFrom(required(object, key), key);
}

template <typename Object>
std::optional<QUuid> optionalUuid(const Object &object, const QString &key)
{
    return optionalField(object, key, [](const auto &value, const QString &name) { return uuidFrom(value, name); });
}

template <typename Object>
QDateTime requiredDate(const Object &object, const QString &key, DateForm form)
{
    return dateFrom(required(object, key), form, key);
}

template <typename Object>
std::optional<QDateTime> optionalDate(const Object &object, const QString &key, DateForm form)
{
    return optionalField(object, key,
                         [form](const auto &value, const QString &name) { return dateFrom(value, form, name); });
}

// Both kinds of object the readers take.
#define JSON_FIELDS_READERS_FOR(Object)                                                                           \
    template QString requiredString(const Object &, const QString &);                                            \
    template std::optional<QString> optionalString(const Object &, const QString &);                             \
    template bool requiredBool(const Object &, const QString &);                                                 \
    template std::optional<bool> optionalBool(const Object &, const QString &);                                  \
    template qint64 requiredInt64(const Object &, const QString &);                                              \
    template std::optional<qint64> optionalInt64(const Object &, const QString &);                               \
    template double requiredDouble(const Object &, const QString &);                                             \
    template std::optional<double> optionalDouble(const Object &, const QString &);                              \
    template QUuid requiredUuid(const Object &, const QString &);                                                \
    template std::optional<QUuid> optionalUuid(const Object &, const QString &);                                 \
    template QDateTime requiredDate(const Object &, const QString &, DateForm);                                  \
    template std::optional<QDateTime> optionalDate(const Object &, const QString &, DateForm);
JSON_FIELDS_READERS_FOR(QJsonObject)
JSON_FIELDS_READERS_FOR(InPlaceJsonValue)
#undef JSON_FIELDS_READERS_FOR

QJsonArray requiredArray(const QJsonObject &object, const QString &key)
{
    return requiredArrayValue(object, key).toArray();
}

InPlaceJsonValue requiredArray(const InPlaceJsonValue &object, const QString &key)
{
    return requiredArrayValue(object, key);
}

QJsonObject requiredObject(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = required(object, key);
    if (!value.isObject())
        fail(key, QStringLiteral("is not an object"));
    return value.toObject();
}

QStringList requiredStringList(const QJsonObject &object, const QString &key)
{
    QStringList list;
    for (const QJsonValue &element : requiredArray(object, key))
        list.append(stringFrom(element, key));
    return list;
}

QString uuidText(const QUuid &uuid)
{
    const std::array<char, 36> text = UuidText::upperCanonical(uuid);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QJsonValue dateValue(const QDateTime &date, DateForm form)
{
    const QDateTime writable = writableDate(date);
    if (form == DateForm::SecondsSince2001)
        return double(writable.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
    return IsoDateText::utcText(writable.toMSecsSinceEpoch());
}

QDateTime dateFromValue(const QJsonValue &value, DateForm form, const QString &key)
{
    return dateFrom(value, form, key);
}

void insertOptional(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    if (value)
        object.insert(key, *value);
}

void insertOptional(QJsonObject &object, const QString &key, const std::optional<bool> &value)
{
    if (value)
        object.insert(key, *value);
}

void insertOptional(QJsonObject &object, const QString &key, const std::optional<qint64> &value)
{
    if (value)
        object.insert(key, *value);
}

void insertOptional(QJsonObject &object, const QString &key, const std::optional<double> &value)
{
    if (value)
        object.insert(key, *value);
}

void insertOptional(QJsonObject &object, const QString &key, const std::optional<QUuid> &value)
{
    if (value)
        object.insert(key, uuidText(*value));
}

void insertOptional(QJsonObject &object, const QString &key, const std::optional<QDateTime> &value, DateForm form)
{
    if (value)
        object.insert(key, dateValue(*value, form));
}

} // namespace JsonFields
