/*
 * Reads the model ids out of a provider's list answer. modelIds() chooses the array and field
 * names by format, and entryTexts() does the shared walk and the shape checks.
 */
#include "providers/CustomProviderModelIds.h"

#include "core/JsonFields.h"

#include <QJsonDocument>

namespace CustomProviderAPIService {
namespace {

// The `field` text of every entry of the `list` array of a model-list answer, in order.
QStringList entryTexts(const QByteArray &body, const QString &list, const QString &field)
{
    // Text that is not JSON gives a null document, so it fails the same object test as a JSON
    // array would.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        throw DecodeError(list, QStringLiteral("the answer is not a JSON object"));
    QStringList texts;
    for (const QJsonValue &entry : JsonFields::requiredArray(document.object(), list)) {
        // One malformed entry fails the whole list; no partial list is returned.
        if (!entry.isObject())
            throw DecodeError(list, QStringLiteral("holds an entry that is not an object"));
        texts << JsonFields::requiredString(entry.toObject(), field);
    }
    return texts;
}

} // namespace

QStringList modelIds(const QByteArray &body, APIRequestFormat format)
{
    switch (format) {
    case APIRequestFormat::openAICompatible:
    case APIRequestFormat::anthropicMessages:
        return entryTexts(body, QStringLiteral("data"), QStringLiteral("id"));
    case APIRequestFormat::googleGemini:
        break;
    }
    QStringList names = entryTexts(body, QStringLiteral("models"), QStringLiteral("name"));
    // Only a leading prefix of seven characters is cut: "models/abc" becomes "abc", while "abc"
    // stays as it is.
    for (QString &name : names)
        if (name.startsWith(QLatin1String("models/")))
            name.remove(0, 7);
    return names;
}

} // namespace CustomProviderAPIService
