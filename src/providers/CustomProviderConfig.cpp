#include "providers/CustomProviderConfig.h"

#include "app/DecodeError.h"

#include <QJsonArray>
#include <QTimeZone>

namespace {

// Stored dates are seconds since 1 January 2001 00:00:00 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QJsonValue required(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        throw DecodeError(key);
    return value;
}

QString requiredString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = required(object, key);
    if (!value.isString())
        throw DecodeError(key);
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw DecodeError(key);
    return value.toString();
}

} // namespace

QStringList CustomProviderConfig::trimmedModelIDs() const
{
    QStringList ids;
    for (const QString &entry : modelIDs) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            ids.append(trimmed);
    }
    return ids;
}

QString CustomProviderConfig::displayName() const
{
    if (customName) {
        const QString trimmed = customName->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return companyName(brand);
}

QString customProviderKeyAccount(const QUuid &id)
{
    return QStringLiteral("custom-provider-") + uuidText(id);
}

QJsonObject toJson(const CustomProviderConfig &config)
{
    QJsonObject object{
        {QStringLiteral("id"), uuidText(config.id)},
        {QStringLiteral("brand"), rawValue(config.brand)},
        {QStringLiteral("baseURL"), config.baseURL},
        {QStringLiteral("format"), rawValue(config.format)},
        {QStringLiteral("modelIDs"), QJsonArray::fromStringList(config.modelIDs)},
        {QStringLiteral("createdAt"), referenceDate().msecsTo(config.createdAt) / 1000.0},
    };
    if (config.customName)
        object.insert(QStringLiteral("customName"), *config.customName);
    if (config.customLogoFileName)
        object.insert(QStringLiteral("customLogoFileName"), *config.customLogoFileName);
    return object;
}

CustomProviderConfig customProviderConfigFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        throw DecodeError(QStringLiteral("CustomProviderConfig"), QStringLiteral("not an object"));
    const QJsonObject object = value.toObject();
    CustomProviderConfig config;

    config.id = QUuid::fromString(requiredString(object, QStringLiteral("id")));
    if (config.id.isNull())
        throw DecodeError(QStringLiteral("id"), QStringLiteral("not a UUID"));

    const auto brand = providerBrandFromRawValue(requiredString(object, QStringLiteral("brand")));
    if (!brand)
        throw DecodeError(QStringLiteral("brand"), QStringLiteral("unknown brand"));
    config.brand = *brand;

    config.baseURL = requiredString(object, QStringLiteral("baseURL"));

    const auto format = apiRequestFormatFromRawValue(requiredString(object, QStringLiteral("format")));
    if (!format)
        throw DecodeError(QStringLiteral("format"), QStringLiteral("unknown request format"));
    config.format = *format;

    const QJsonValue modelIDs = required(object, QStringLiteral("modelIDs"));
    if (!modelIDs.isArray())
        throw DecodeError(QStringLiteral("modelIDs"));
    for (const QJsonValue &entry : modelIDs.toArray()) {
        if (!entry.isString())
            throw DecodeError(QStringLiteral("modelIDs"), QStringLiteral("holds a value that is not a string"));
        config.modelIDs.append(entry.toString());
    }

    const QJsonValue createdAt = required(object, QStringLiteral("createdAt"));
    if (!createdAt.isDouble())
        throw DecodeError(QStringLiteral("createdAt"));
    config.createdAt = referenceDate().addMSecs(qRound64(createdAt.toDouble() * 1000.0));

    config.customName = optionalString(object, QStringLiteral("customName"));
    config.customLogoFileName = optionalString(object, QStringLiteral("customLogoFileName"));
    return config;
}
