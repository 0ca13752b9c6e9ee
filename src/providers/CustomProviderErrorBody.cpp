/*
 * Picks the most useful message out of a failed answer, going from known JSON fields to the plain
 * body.
 */
#include "providers/CustomProviderAPIService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace CustomProviderAPIService {

QString readErrorBody(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        // A value that is not text, such as a "detail" holding a list, is skipped and the next
        // place is tried.
        for (const char *key : {"detail", "message"})
            if (const QJsonValue value = object.value(QLatin1String(key)); value.isString())
                return value.toString();
        // A missing or non-object "error" becomes an empty object, so the lookup simply finds
        // nothing.
        if (const QJsonValue message = object.value(QLatin1String("error")).toObject().value(QLatin1String("message"));
            message.isString())
            return message.toString();
    }
    // Stateless makes an incomplete character at the end count as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    return utf8.hasError() ? QStringLiteral("Unknown error") : text;
}

} // namespace CustomProviderAPIService
