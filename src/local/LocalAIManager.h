#pragma once

#include "core/APIModel.h"
#include "core/CancellationToken.h"
#include "local/LocalModelRecord.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// How long Ollama keeps a warmed model loaded; the raw value is the keep-alive text sent to it.
enum class OllamaKeepAliveDuration { fiveMinutes, thirtyMinutes, oneHour, untilRestart };
QString keepAliveText(OllamaKeepAliveDuration duration);

// The local model runtime as the chat sees it. The runners themselves are not managed yet: no local
// model is known, so nothing is listed, warmed or measured.
class LocalAIManager : public QObject {
    Q_OBJECT
public:
    // A model loaded by Ollama: its memory use and the context length it runs with.
    struct OllamaModelStatus {
        qint64 sizeVRAM = 0;
        std::optional<int> contextLength;
    };

    static LocalAIManager &shared();

    // The first record with exactly this id (installed Ollama models first, then user-added ones).
    std::optional<LocalModelRecord> record(const QString &modelId) const;
    bool owns(const QString &modelId) const { return record(modelId).has_value(); }

    // The llama.cpp or MLX server the manager started, with the id of the record it serves.
    struct SpawnedServer {
        LocalBackend backend;
        QString modelId;
    };
    std::optional<SpawnedServer> activeSpawned() const { return std::nullopt; }

    // The local text models and the local image models as selectable entries.
    QList<APIModel> syntheticModels() const;
    QList<APIModel> imageSyntheticModels() const;

    OllamaKeepAliveDuration ollamaKeepAliveDuration() const { return OllamaKeepAliveDuration::fiveMinutes; }

    // Re-reads the installed Ollama models; never throws.
    QCoro::Task<void> refreshOllamaModels(bool startServerIfNeeded);
    // The live status of a loaded Ollama model, or nothing; nothing at once when `cancellation` fires.
    QCoro::Task<std::optional<OllamaModelStatus>> ollamaModelStatus(const QString &modelName,
                                                                    CancellationToken cancellation = {});
    // Makes sure the record's runner serves its model and gives the address of that runner's OpenAI-style
    // server. Until runners are managed, that is the backend's fixed address. Waiting for a runner ends at
    // once with NetworkError::cancelled() when `cancellation` fires.
    QCoro::Task<QUrl> ensureReady(const LocalModelRecord &record, CancellationToken cancellation = {});
    // Asks Ollama to load the model and keep it for `keepAlive`; true when it answered 200.
    QCoro::Task<bool> primeOllamaModel(const QString &modelName, const QString &keepAlive);

signals:
    // The installed or user-added models changed.
    void modelsChanged();

private:
    LocalAIManager() = default;
};
