/*
 * Reads the memory use and context length of one loaded model out of Ollama's JSON answer,
 * matching the name exactly.
 */
#include "local/OllamaModelStatus.h"

#include "local/JsonCount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<OllamaModelStatus> OllamaModelStatus::find(const QByteArray &answer, const QString &modelName)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    // On a document that is not an object, object() is empty, so this lookup is harmless before
    // the check below.
    const QJsonValue models = document.object().value("models");
    if (!document.isObject() || !models.isArray())
        return std::nullopt;
    for (const QJsonValue &value : models.toArray()) {
        const QJsonObject entry = value.toObject();
        if (!entry.value("name").isString() || entry.value("name").toString() != modelName)
            continue;
        const std::optional<qint64> bytes = JsonCount::of(entry.value("size_vram"));
        if (!bytes)
            return std::nullopt;
        OllamaModelStatus status{*bytes};
        // The context length is optional: without a number here the entry still counts, and
        // contextLength stays empty.
        if (entry.value("context_length").isDouble())
            status.contextLength = entry.value("context_length").toInt();
        return status;
    }
    return std::nullopt;
}
