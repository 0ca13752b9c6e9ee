// A turn answered by a model on this computer: the runner is made ready first (the user is told when
// the model has to be loaded), then the chat streams from its OpenAI-style server; afterwards the reply
// notes whether the model was loaded cold and how much memory it takes.

#include "app/ChatViewModel.h"
#include "chat/ChatSend.h"
#include "local/LocalAIManager.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/NativeToolConfig.h"
#include "providers/NetworkError.h"

#include <QElapsedTimer>

namespace {

QString loadingText(const LocalModelRecord &record)
{
    return QStringLiteral("Loading ") + record.displayName
           + QStringLiteral(" into memory — first response can take a few seconds…");
}

// Keeps the model loaded for the chosen time; a task of its own that a stop does not end.
QCoro::Task<void> refreshKeepAlive(QString modelName)
{
    LocalAIManager &manager = LocalAIManager::shared();
    co_await manager.primeOllamaModel(modelName, keepAliveText(manager.ollamaKeepAliveDuration()));
}

} // namespace

QCoro::Task<void> ChatViewModel::streamLocalCompletion(ChatSend &send, const QUuid &replyId,
                                                       TypewriterStreamController &typewriter,
                                                       std::optional<NativeToolConfig> nativeTools)
{
    LocalAIManager &manager = LocalAIManager::shared();
    const LocalModelRecord record = *send.localRecord;
    const bool isOllama = record.backend == LocalBackend::ollama;

    bool warm = false;
    if (isOllama) {
        const auto status = co_await manager.ollamaModelStatus(record.requestModelId, send.cancellation);
        if (send.cancellation.isCancelled())
            throw NetworkError::cancelled(); // the send stopped: no loading notice, no runner
        warm = status.has_value();
        if (!warm)
            setLoadingStatusText(loadingText(record));
    } else {
        const auto running = manager.activeSpawned();
        warm = running && running->modelId == record.id;
    }

    QElapsedTimer loading;
    loading.start();
    const QUrl runner = co_await manager.ensureReady(record, send.cancellation);
    const double loadSeconds = double(loading.elapsed()) / 1000.0;

    CustomProviderConfig connection;
    connection.format = APIRequestFormat::openAICompatible;
    connection.baseURL = runner.toString();
    QList<HistoryTurn> history = co_await requestHistory(send);
    co_await CustomProviderAPIService::stream(connection, send.apiKey, record.requestModelId, std::move(history),
                                              typewriter, std::move(nativeTools), send.cancellation);

    if (m_loadingStatusText)
        setLoadingStatusText(std::nullopt);
    const bool found = editInSendChat(send, replyId, [&](ChatMessage &message) {
        message.wasColdLoad = !warm;
        if (!isOllama && !warm)
            message.coldLoadDurationSeconds = loadSeconds;
    });
    if (!found || !isOllama)
        co_return;
    if (const auto status = co_await manager.ollamaModelStatus(record.requestModelId, send.cancellation)) {
        editInSendChat(send, replyId, [&](ChatMessage &message) { message.localMemoryBytes = status->sizeVRAM; });
        refreshKeepAlive(record.requestModelId); // runs on by itself
    }
}
