/*
 * Converts an image connection to and from its JSON record and derives the two things other code
 * looks up by: its usable model ids and the account name of its key. Both directions must use the
 * same field names and the same date form, or a written record no longer reads back.
 */
#include "images/ImageProviderConfig.h"

using namespace JsonFields;

QStringList ImageProviderConfig::trimmedModelIDs() const
{
    QStringList ids;
    for (const QString &entry : modelIDs) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            ids.append(trimmed);
    }
    return ids;
}

QString imageProviderKeyAccount(const QUuid &id)
{
    // Stored keys are found by this exact text, so changing the prefix or the form of the id would
    // orphan them.
    return QStringLiteral("image-provider-") + uuidText(id);
}

QJsonObject toJson(const ImageProviderConfig &config, DateForm form)
{
    return QJsonObject{
        {QStringLiteral("id"), uuidText(config.id)},
        {QStringLiteral("displayName"), config.displayName},
        {QStringLiteral("baseURL"), config.baseURL},
        {QStringLiteral("format"), rawValue(config.format)},
        {QStringLiteral("modelIDs"), QJsonArray::fromStringList(config.modelIDs)},
        {QStringLiteral("createdAt"), dateValue(config.createdAt, form)},
    };
}

template <>
ImageProviderConfig fromJson<ImageProviderConfig>(const QJsonObject &object, DateForm form)
{
    // The fresh id and creation time set by default are both overwritten below; a missing field
    // throws instead of leaving such a default in the record.
    ImageProviderConfig config;
    config.id = requiredUuid(object, QStringLiteral("id"));
    config.displayName = requiredString(object, QStringLiteral("displayName"));
    config.baseURL = requiredString(object, QStringLiteral("baseURL"));
    config.format = requiredParsed(object, QStringLiteral("format"), imageWireFormatFromRawValue);
    config.modelIDs = requiredStringList(object, QStringLiteral("modelIDs"));
    config.createdAt = requiredDate(object, QStringLiteral("createdAt"), form);
    return config;
}
