#include "local/LocalAIManager.h"

#include "providers/NetworkError.h"

QString keepAliveText(OllamaKeepAliveDuration duration)
{
    switch (duration) {
    case OllamaKeepAliveDuration::fiveMinutes:
        return QStringLiteral("5m");
    case OllamaKeepAliveDuration::thirtyMinutes:
        return QStringLiteral("30m");
    case OllamaKeepAliveDuration::oneHour:
        return QStringLiteral("1h");
    case OllamaKeepAliveDuration::untilRestart:
        return QStringLiteral("-1");
    }
    Q_UNREACHABLE();
}

LocalAIManager &LocalAIManager::shared()
{
    static auto *manager = new LocalAIManager;
    return *manager;
}

std::optional<LocalModelRecord> LocalAIManager::record(const QString &) const
{
    return std::nullopt;
}

QList<APIModel> LocalAIManager::syntheticModels() const
{
    return {};
}

QList<APIModel> LocalAIManager::imageSyntheticModels() const
{
    return {};
}

QCoro::Task<void> LocalAIManager::refreshOllamaModels(bool)
{
    co_return;
}

QCoro::Task<std::optional<LocalAIManager::OllamaModelStatus>> LocalAIManager::ollamaModelStatus(const QString &,
                                                                                                 CancellationToken)
{
    co_return std::nullopt;
}

QCoro::Task<QUrl> LocalAIManager::ensureReady(const LocalModelRecord &record, CancellationToken cancellation)
{
    if (cancellation.isCancelled())
        throw NetworkError::cancelled();
    co_return baseURL(record.backend);
}

QCoro::Task<bool> LocalAIManager::primeOllamaModel(const QString &, const QString &)
{
    co_return false;
}
