#include "local/OllamaModelStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<OllamaModelStatus> OllamaModelStatus::find(const QByteArray &answer, const QString &modelName)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    const QJsonValue models = document.object().value("models");
    if (!document.isObject() || !models.isArray())
        return std::nullopt;
    for (const QJsonValue &value : models.toArray()) {
        const QJsonObject entry = value.toObject();
        if (!entry.value("name").isString() || entry.value("name").toString() != modelName)
            continue;
        // A size that is no whole number of bytes within 64 bits is no size.
        const QJsonValue size = entry.value("size_vram");
        const qint64 bytes = size.toInteger(-1);
        if (double(bytes) != size.toDouble())
            return std::nullopt;
        OllamaModelStatus status{bytes};
        if (entry.value("context_length").isDouble())
            status.contextLength = entry.value("context_length").toInt();
        return status;
    }
    return std::nullopt;
}
