/*
 * Converts a custom provider connection to and from its JSON record and derives the values other
 * code needs from it: clean model ids, a name to show and the account of its key. toJson() and
 * fromJson() must agree on every key and on the date form, or saved connections no longer load.
 */
#include "providers/CustomProviderConfig.h"

using namespace JsonFields;

QStringList CustomProviderConfig::trimmedModelIDs() const
{
    // Entries " a ", "" and "a" give "a", "a": the blank one goes, the repeated one stays.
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
        // A name of spaces only counts as no name, so the brand's name is used below.
        const QString trimmed = customName->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return companyName(brand);
}

QString customProviderKeyAccount(const QUuid &id)
{
    // Keys already stored are found by this exact text; changing it would leave them unreachable.
    return QStringLiteral("custom-provider-") + uuidText(id);
}

QJsonObject toJson(const CustomProviderConfig &config, DateForm form)
{
    QJsonObject object{
        {QStringLiteral("id"), uuidText(config.id)},
        {QStringLiteral("brand"), rawValue(config.brand)},
        {QStringLiteral("baseURL"), config.baseURL},
        {QStringLiteral("format"), rawValue(config.format)},
        {QStringLiteral("modelIDs"), QJsonArray::fromStringList(config.modelIDs)},
        {QStringLiteral("createdAt"), dateValue(config.createdAt, form)},
    };
    insertOptional(object, QStringLiteral("customName"), config.customName);
    insertOptional(object, QStringLiteral("customLogoFileName"), config.customLogoFileName);
    return object;
}

template <>
CustomProviderConfig fromJson<CustomProviderConfig>(const QJsonObject &object, DateForm form)
{
    CustomProviderConfig config;
    config.id = requiredUuid(object, QStringLiteral("id"));
    config.brand = requiredParsed(object, QStringLiteral("brand"), providerBrandFromRawValue);
    config.baseURL = requiredString(object, QStringLiteral("baseURL"));
    config.format = requiredParsed(object, QStringLiteral("format"), apiRequestFormatFromRawValue);
    config.modelIDs = requiredStringList(object, QStringLiteral("modelIDs"));
    // `form` must be the one the record was written with.
    config.createdAt = requiredDate(object, QStringLiteral("createdAt"), form);
    config.customName = optionalString(object, QStringLiteral("customName"));
    config.customLogoFileName = optionalString(object, QStringLiteral("customLogoFileName"));
    return config;
}
