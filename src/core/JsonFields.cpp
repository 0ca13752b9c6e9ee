#include "core/JsonFields.h"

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

const QString nilUuidText = QStringLiteral("00000000-0000-0000-0000-000000000000");

[[noreturn]] void fail(const QString &key, const QString &problem)
{
    throw DecodeError(key, problem);
}

// The value under `key`, or nothing when the key is absent or null.
std::optional<QJsonValue> present(const QJsonObject &object, const QString &key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isNull())
        return std::nullopt;
    return *it;
}

QJsonValue required(const QJsonObject &object, const QString &key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        fail(key, QStringLiteral("is missing"));
    return *it;
}

QString stringFrom(const QJsonValue &value, const QString &key)
{
    if (!value.isString())
        fail(key, QStringLiteral("is not a string"));
    return value.toString();
}

bool boolFrom(const QJsonValue &value, const QString &key)
{
    if (!value.isBool())
        fail(key, QStringLiteral("is not a Boolean"));
    return value.toBool();
}

qint64 int64From(const QJsonValue &value, const QString &key)
{
    if (!value.isDouble())
        fail(key, QStringLiteral("is not a number"));
    // toInteger gives its fallback for fractions and out-of-range values; two fallbacks tell them apart.
    const qint64 integer = value.toInteger(0);
    if (integer != value.toInteger(1))
        fail(key, QStringLiteral("is not a 64-bit integer"));
    return integer;
}

double doubleFrom(const QJsonValue &value, const QString &key)
{
    if (!value.isDouble())
        fail(key, QStringLiteral("is not a number"));
    return value.toDouble();
}

QUuid uuidFrom(const QJsonValue &value, const QString &key)
{
    const QString text = stringFrom(value, key);
    if (text.size() == 36) {
        const QUuid uuid = QUuid::fromString(text);
        if (!uuid.isNull() || text == nilUuidText)
            return uuid;
    }
    fail(key, QStringLiteral("is not a UUID"));
}

// The optional field under `key` read with `read`; nothing when the key is absent or null.
template <typename Read>
auto optionalField(const QJsonObject &object, const QString &key, Read read)
    -> std::optional<decltype(read(QJsonValue(), key))>
{
    const auto value = present(object, key);
    return value ? std::optional(read(*value, key)) : std::nullopt;
}

} // namespace

QString requiredString(const QJsonObject &object, const QString &key)
{
    return stringFrom(required(object, key), key);
}

std::optional<QString> optionalString(const QJsonObject &object, const QString &key)
{
    return optionalField(object, key, stringFrom);
}

bool requiredBool(const QJsonObject &object, const QString &key)
{
    return boolFrom(required(object, key), key);
}

std::optional<bool> optionalBool(const QJsonObject &object, const QString &key)
{
    return optionalField(object, key, boolFrom);
}

qint64 requiredInt64(const QJsonObject &object, const QString &key)
{
    return int64From(required(object, key), key);
}

std::optional<qint64> optionalInt64(const QJsonObject &object, const QString &key)
{
    return optionalField(object, key, int64From);
}

double requiredDouble(const QJsonObject &object, const QString &key)
{
    return doubleFrom(required(object, key), key);
}

std::optional<double> optionalDouble(const QJsonObject &object, const QString &key)
{
    return optionalField(object, key, doubleFrom);
}

QUuid requiredUuid(const QJsonObject &object, const QString &key)
{
    return uuidFrom(required(object, key), key);
}

std::optional<QUuid> optionalUuid(const QJsonObject &object, const QString &key)
{
    return optionalField(object, key, uuidFrom);
}

QDateTime requiredDate(const QJsonObject &object, const QString &key, DateForm form)
{
    return dateFromValue(required(object, key), form, key);
}

std::optional<QDateTime> optionalDate(const QJsonObject &object, const QString &key, DateForm form)
{
    return optionalField(object, key, [form](const QJsonValue &value, const QString &name) {
        return dateFromValue(value, form, name);
    });
}

QJsonArray requiredArray(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = required(object, key);
    if (!value.isArray())
        fail(key, QStringLiteral("is not an array"));
    return value.toArray();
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
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QJsonValue dateValue(const QDateTime &date, DateForm form)
{
    const QDateTime writable = writableDate(date);
    if (form == DateForm::SecondsSince2001)
        return double(writable.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
    return writable.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

QDateTime dateFromValue(const QJsonValue &value, DateForm form, const QString &key)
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
        // Whole seconds only, with "Z" or a numeric offset; fractions are refused.
        static const QRegularExpression isoDate(
            QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
        const QString text = stringFrom(value, key);
        date = isoDate.match(text).hasMatch() ? QDateTime::fromString(text, Qt::ISODate).toUTC() : QDateTime();
        if (!date.isValid())
            fail(key, QStringLiteral("is not an ISO 8601 date"));
    }
    if (!inDateRange(date.toMSecsSinceEpoch()))
        fail(key, outOfRangeProblem);
    return date;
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
