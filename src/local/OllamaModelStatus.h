#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A model loaded by Ollama: its memory use and the context length it runs with.
struct OllamaModelStatus {
    qint64 sizeVRAM = 0;
    std::optional<int> contextLength;

    // The entry named `modelName` in Ollama's list of loaded models ("/api/ps"); nothing when the answer is
    // not that list, no entry has the name, or the first that has it gives no memory size in whole bytes.
    static std::optional<OllamaModelStatus> find(const QByteArray &answer, const QString &modelName);
};
