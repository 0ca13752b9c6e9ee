// Ollama through its HTTP API on the loopback interface: the installed models, the managed `ollama serve`,
// the status of a loaded model and warming a model ahead of use.

#include "local/LocalAIManager.h"

#include "core/LocalizedOrder.h"
#include "local/LocalHttp.h"
#include "providers/CancellableWait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

QUrl ollamaURL(const QString &path)
{
    return loopbackURL(LocalBackend::ollama, path);
}

LocalModelRecord recordOf(const OllamaTags::Model &model)
{
    // Ollama may report a detail as an empty string; turning that into nullopt means readers of
    // the record have just one form of "unknown" to handle.
    const auto nonEmpty = [](const std::optional<QString> &text) {
        return text && !text->isEmpty() ? text : std::nullopt;
    };
    const OllamaTags::Details details = model.details.value_or(OllamaTags::Details{});
    return LocalModelRecord{
        .id = QStringLiteral("ollama:") + model.name,
        .requestModelId = model.name,
        .backend = LocalBackend::ollama,
        .displayName = model.name,
        .detail = LocalAIManager::formatBytes(model.size),
        .paramSize = nonEmpty(details.parameterSize),
        .quantization = nonEmpty(details.quantizationLevel),
        .family = nonEmpty(details.family),
        .contextLength = details.contextLength ? std::optional<qint64>(*details.contextLength) : std::nullopt,
        .isImageGeneration = model.capabilities.value_or(QStringList()).contains(QStringLiteral("image")),
    };
}

} // namespace

// A value means the server is up and answering, and callers use it as their reachability test. No
// answer within three seconds and a status other than 200 both give nullopt.
QCoro::Task<std::optional<OllamaTags>> LocalAIManager::fetchOllamaTags()
{
    LocalHttp::Request request{ollamaURL(QStringLiteral("/api/tags")), 3s};
    const std::optional<LocalHttp::Answer> answer = co_await LocalHttp::send(std::move(request));
    if (!answer || answer->status != 200)
        co_return std::nullopt;
    co_return OllamaTags::decode(answer->body);
}

void LocalAIManager::applyOllamaTags(const OllamaTags &tags)
{
    // Having a tag list at all proves that the server answered.
    setOllamaReachable(true);
    QList<LocalModelRecord> models;
    for (const OllamaTags::Model &model : tags.models) {
        // Models with a remote host don't run on this machine, and embedding models can't chat.
        // The latter are known by name only: "nomic-embed-text" is left out, in upper or lower
        // case.
        if (!model.remoteHost && !model.name.contains(QLatin1String("embed"), Qt::CaseInsensitive))
            models.append(recordOf(model));
    }
    const QCollator collator = localizedCaseInsensitiveCollator();
    // The stable sort keeps the server's order for names that the collator treats as equal.
    std::stable_sort(models.begin(), models.end(), [&collator](const LocalModelRecord &a, const LocalModelRecord &b) {
        return collator.compare(a.displayName, b.displayName) < 0;
    });
    setOllamaModels(std::move(models));
}

// Brings the model list and the reachable flag in line with the server. With startServerIfNeeded
// it may first launch `ollama serve` and wait for an answer. Without an installed Ollama both are
// cleared and no request is sent.
QCoro::Task<void> LocalAIManager::refreshOllamaModels(bool startServerIfNeeded)
{
    const CancellationToken lifetime = m_lifetime;
    if (!m_installed.contains(LocalBackend::ollama)) {
        setOllamaModels({});
        setOllamaReachable(false);
        co_return;
    }
    std::optional<OllamaTags> tags = co_await fetchOllamaTags();
    if (lifetime.isCancelled())
        co_return;
    // The start is over once its outcome is shown, so no moment shows the server as neither starting nor up.
    bool starting = false;
    // The guard reads `starting` when the function is left, so it takes back only a start that was
    // counted. Declared before the results are applied, it runs after them, on early returns too.
    const auto startOver = qScopeGuard([&] {
        if (starting && !lifetime.isCancelled())
            setOllamaStartsAwaited(m_ollamaStartsAwaited - 1);
    });
    // The launch also returns true when the managed server is already running but not answering
    // yet, so this call joins the wait for it.
    if (!tags && startServerIfNeeded && startManagedOllamaServe()) {
        starting = true;
        // A count rather than a flag, since ensureOllamaReady may be awaiting a start at the same
        // time and the first to finish must not end the other's.
        setOllamaStartsAwaited(m_ollamaStartsAwaited + 1);
        for (int poll = 0; poll < serveStartPolls && !tags; ++poll) {
            // The wait gets an empty token and can't be cut short, so the lifetime is checked once
            // it is over, before any member is used.
            co_await cancellableWait(serveStartPollInterval, {});
            if (lifetime.isCancelled())
                co_return;
            tags = co_await fetchOllamaTags();
            if (lifetime.isCancelled())
                co_return;
        }
    }
    if (tags) {
        applyOllamaTags(*tags);
    } else {
        setOllamaReachable(false);
        setOllamaModels({});
    }
}

bool LocalAIManager::isManagedOllamaRunning() const
{
    // The state is checked besides the pointer, because a process may have exited before
    // childEnded has cleared the pointer.
    return m_managedOllama && m_managedOllama->state() != QProcess::NotRunning;
}

// True means that the process runs, not that the server answers yet; callers poll for that. A
// server that this manager already runs is reused instead of launching a second one.
bool LocalAIManager::startManagedOllamaServe()
{
    if (isManagedOllamaRunning())
        return true;
    const std::optional<QString> executable = resolveBinary(executableName(LocalBackend::ollama));
    if (!executable)
        return false;
    QProcess *process = attachLog(LocalBackend::ollama);
    process->setProgram(*executable);
    process->setArguments({QStringLiteral("serve")});
    process->start();
    if (!process->waitForStarted()) {
        process->deleteLater();
        return false;
    }
    // Stored only after a successful start, so a failed launch never counts as the managed server.
    m_managedOllama = process;
    return true;
}

// A cancelled request, a missing answer and a status other than 200 all end as nullopt, so the
// caller can't tell them apart.
QCoro::Task<std::optional<OllamaModelStatus>> LocalAIManager::ollamaModelStatus(const QString &modelName,
                                                                                CancellationToken cancellation)
{
    std::optional<LocalHttp::Answer> answer;
    try {
        LocalHttp::Request request{ollamaURL(QStringLiteral("/api/ps")), 3s};
        answer = co_await LocalHttp::send(std::move(request), cancellation);
    } catch (const std::exception &) {
        co_return std::nullopt; // stopped
    }
    if (!answer || answer->status != 200)
        co_return std::nullopt;
    co_return OllamaModelStatus::find(answer->body, modelName);
}

// A generate request without a prompt makes Ollama load the model and produce no text; keep_alive
// sets how long it stays loaded. True means that the server answered 200 within 30 seconds.
QCoro::Task<bool> LocalAIManager::primeOllamaModel(const QString &modelName, const QString &keepAlive)
{
    const QByteArray body = QJsonDocument(QJsonObject{{"model", modelName}, {"keep_alive", keepAlive}}).toJson(QJsonDocument::Compact);
    LocalHttp::Request request{ollamaURL(QStringLiteral("/api/generate")), 30s, QByteArray("POST"), body};
    const auto answer = co_await LocalHttp::send(std::move(request));
    co_return answer && answer->status == 200;
}

std::optional<QString> LocalAIManager::installedOllamaModelId(const QString &name) const
{
    // Ollama takes a name without a tag as ":latest", so "llama3" is looked up as "llama3:latest".
    // The name as given is accepted too.
    const QString candidate = name.contains(QLatin1Char(':')) ? name : name + QStringLiteral(":latest");
    for (const LocalModelRecord &model : m_ollamaModels) {
        if (model.requestModelId == candidate || model.requestModelId == name)
            return model.id;
    }
    return std::nullopt;
}

void LocalAIManager::setOllamaModels(QList<LocalModelRecord> models)
{
    // Refreshes often bring back the same list; comparing first keeps them from emitting
    // modelsChanged.
    if (models == m_ollamaModels)
        return;
    m_ollamaModels = std::move(models);
    emit modelsChanged();
}

void LocalAIManager::setOllamaReachable(bool reachable)
{
    if (reachable == m_ollamaReachable)
        return;
    m_ollamaReachable = reachable;
    emit ollamaReachableChanged();
}

// The signal follows the answer of isStartingOllama, compared before and after the write, so a
// count change that leaves the answer alone stays silent.
void LocalAIManager::setOllamaStartsAwaited(int count)
{
    const bool wasStarting = isStartingOllama();
    m_ollamaStartsAwaited = count;
    if (isStartingOllama() != wasStarting)
        emit isStartingOllamaChanged();
}
