#pragma once

#include "core/JsonFields.h"
#include "local/LocalBackend.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One locally runnable model. Ollama's models are re-read from Ollama; the llama.cpp and MLX models the
// user added are stored as a JSON array of these records.
struct LocalModelRecord {
    QString id;             // "ollama:", "llamacpp:" or "mlx:" and the model's source: the id chats keep
    QString requestModelId; // the name under which the runner knows the model
    LocalBackend backend = LocalBackend::ollama;
    QString displayName;
    QString detail; // one line under the name: size or origin
    std::optional<QString> source; // a model file's absolute path or a Hugging Face repository id
    std::optional<bool> isFile;    // whether `source` is a file path
    std::optional<QDateTime> addedAt; // carried along as stored
    std::optional<QString> paramSize;
    std::optional<QString> quantization;
    std::optional<QString> family;
    std::optional<qint64> contextLength;
    std::optional<bool> isImageGeneration; // offered as an image model, never as a chat model

    bool operator==(const LocalModelRecord &) const = default;
};

QJsonObject toJson(const LocalModelRecord &record, DateForm form = DateForm::SecondsSince2001);
template <>
LocalModelRecord fromJson<LocalModelRecord>(const QJsonObject &object, DateForm form);
