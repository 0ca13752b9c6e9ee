/*
 * Presents one local runner at a time, the one in m_backend, and works out its texts and rows from
 * LocalAIManager whenever they are asked for. The manager's change signals are joined into the
 * single stateChanged. Ollama takes its own branch in most places: its state is whether its server
 * is reachable and its models are pulled, while other runners are judged by the spawned server and
 * list the user's added models. Deleting a model takes two steps, with the record held in
 * m_pendingDeletion between them.
 */
#include "LocalRunnerPageModel.h"

#include "LocalModelDeletion.h"
#include "core/PlatformTerms.h"
#include "local/LocalAIManager.h"
#include "local/LocalBackendPresentation.h"
#include "local/ModelLibraryText.h"
#include "local/ModelNames.h"

#include <algorithm>
#include <iterator>

LocalRunnerPageModel::LocalRunnerPageModel(QObject *parent)
    : LocalRunnerPageModel(LocalAIManager::shared(), parent)
{
}

LocalRunnerPageModel::LocalRunnerPageModel(LocalAIManager &manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
    // The braced list compiles only while these signals share one signature; a signal with other
    // parameters needs its own connect.
    for (auto signal : {&LocalAIManager::installedChanged, &LocalAIManager::modelsChanged,
                        &LocalAIManager::ollamaReachableChanged, &LocalAIManager::isStartingOllamaChanged,
                        &LocalAIManager::keepAliveChanged,
                        &LocalAIManager::serverLogsChanged, &LocalAIManager::spawnedChanged, &LocalAIManager::pullChanged})
        connect(&m_manager, signal, this, &LocalRunnerPageModel::stateChanged);
}

void LocalRunnerPageModel::setBackend(const QString &backend)
{
    const std::optional<LocalBackend> parsed = localBackendFromRawValue(backend);
    // An unknown name and the runner already shown are both ignored, so choosing the same one
    // again doesn't trigger another look.
    if (!parsed || *parsed == m_backend)
        return;
    m_backend = *parsed;
    emit backendChanged();
    emit stateChanged();
    // The page stays when another runner is chosen; it looks again as if it had just appeared.
    if (m_hasAppeared)
        appear();
}

bool LocalRunnerPageModel::isInstalled() const
{
    return m_manager.installed().contains(m_backend);
}

QString LocalRunnerPageModel::statusText() const
{
    if (!isInstalled())
        return QStringLiteral("Not installed");
    const std::optional<LocalAIManager::SpawnedServer> spawned = m_manager.activeSpawned();
    // The spawned server may belong to another runner, in which case this page shows its own as
    // merely installed.
    const bool ours = spawned && spawned->backend == m_backend;
    if (m_backend != LocalBackend::ollama) {
        if (ours && m_manager.isStartingServer())
            return m_manager.startupStatus().value_or(QStringLiteral("Starting…"));
        return ours ? QStringLiteral("Server running") : QStringLiteral("Installed — starts automatically when you chat");
    }
    if (!m_manager.isOllamaReachable())
        return m_manager.isStartingOllama() ? QStringLiteral("Starting…") : QStringLiteral("Installed — server not running");
    const qsizetype count = m_manager.ollamaModels().size();
    // The second argument is just the plural ending: 1 gives "Running — 1 model ready", 0 and 3
    // give "0 models" and "3 models".
    return QStringLiteral("Running — %1 model%2 ready").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// Returns a keyword rather than a label, empty for no action. Ollama can only be offered "start",
// the other runners only "stop", since they start by themselves with a chat.
QString LocalRunnerPageModel::statusAction() const
{
    if (m_backend == LocalBackend::ollama)
        return isInstalled() && !m_manager.isOllamaReachable() ? QStringLiteral("start") : QString();
    const std::optional<LocalAIManager::SpawnedServer> spawned = m_manager.activeSpawned();
    return spawned && spawned->backend == m_backend ? QStringLiteral("stop") : QString();
}

QList<LocalModelRecord> LocalRunnerPageModel::backendModels() const
{
    if (m_backend == LocalBackend::ollama)
        return m_manager.ollamaModels();
    // The user's models of all runners come in one list; this keeps the shown runner's, in the
    // same order.
    QList<LocalModelRecord> models;
    for (const LocalModelRecord &record : m_manager.userModels()) {
        if (record.backend == m_backend)
            models.append(record);
    }
    return models;
}

QVariantList LocalRunnerPageModel::models() const
{
    const std::optional<LocalAIManager::SpawnedServer> spawned = m_manager.activeSpawned();
    QVariantList rows;
    for (const LocalModelRecord &record : backendModels()) {
        rows.append(QVariantMap{{"id", record.id},
                                {"displayName", record.displayName},
                                {"detail", record.detail},
                                {"running", spawned && spawned->modelId == record.id}});
    }
    return rows;
}

QString LocalRunnerPageModel::emptyModelsText() const
{
    if (m_backend != LocalBackend::ollama)
        return PlatformTerms::localized(
            QStringLiteral("Nothing added yet — models you add appear in the model picker under \"On this Mac\"."));
    return m_manager.isOllamaReachable() ? QStringLiteral("No chat models pulled yet — grab one below.")
                                         : QStringLiteral("Start the server to see your models.");
}

// The titles carry no durations. The index functions below count positions in
// allKeepAliveDurations, so a change to that array must be matched here in order and number.
QStringList LocalRunnerPageModel::keepAliveTitles()
{
    return {QStringLiteral("5 minutes (Ollama's default)"), QStringLiteral("30 minutes"), QStringLiteral("1 hour"),
            QStringLiteral("Until Ollama restarts")};
}

int LocalRunnerPageModel::keepAliveIndex() const
{
    const auto &all = allKeepAliveDurations;
    // The distance from the start is the index; a duration that isn't in the array gives its size,
    // one past the last valid index.
    return int(std::find(std::begin(all), std::end(all), m_manager.ollamaKeepAliveDuration()) - std::begin(all));
}

void LocalRunnerPageModel::setKeepAliveIndex(int index)
{
    // An index out of range, such as the -1 a combo box reports for no selection, changes nothing.
    if (index >= 0 && index < int(std::size(allKeepAliveDurations)))
        m_manager.setOllamaKeepAliveDuration(allKeepAliveDurations[index]);
}

bool LocalRunnerPageModel::isPulling() const
{
    return m_manager.isPulling();
}

QString LocalRunnerPageModel::pullStatus() const
{
    return m_manager.pullStatus().value_or(QString());
}

QString LocalRunnerPageModel::pullExplanation()
{
    // The host is filled in after localizing, so the term replacement sees only the fixed text.
    return PlatformTerms::localized(QStringLiteral("Type a model name from %1/library — for example \"llama3.2\" or "
                                                   "\"qwen2.5:7b\" — and it downloads to this Mac."))
        .arg(QLatin1String(LocalBackendPresentation::ollamaHost));
}

QString LocalRunnerPageModel::serverLog() const
{
    return isInstalled() ? m_manager.serverLog(m_backend) : QString();
}

void LocalRunnerPageModel::appear()
{
    // From now on setBackend() repeats this look for each newly chosen runner; before the first
    // appearance it only switches.
    m_hasAppeared = true;
    m_manager.detectInstalledBackends();
    // Returns at once while the task runs on. The manager is the context, not this model, so the
    // page may be gone before the task ends.
    if (m_backend == LocalBackend::ollama)
        QCoro::connect(m_manager.refreshOllamaModels(false), &m_manager, [] {});
}

void LocalRunnerPageModel::startOllama()
{
    // The same call as in appear() except for the flag, which is false there.
    QCoro::connect(m_manager.refreshOllamaModels(true), &m_manager, [] {});
}

void LocalRunnerPageModel::stopServer()
{
    m_manager.stopSpawnedServer();
}

void LocalRunnerPageModel::pull(const QString &typedName)
{
    QCoro::connect(m_manager.pullOllamaModel(typedName), &m_manager, [] {});
}

// The result is a message to show, or empty when there is nothing to say: the source was handed to
// the manager, or the runner is Ollama, which takes models through pull() instead.
QString LocalRunnerPageModel::addRepository(const QString &typed)
{
    if (m_backend == LocalBackend::ollama)
        return {};
    // Trimmed for the test so that spaces in front can't hide a dash: " -x" is tested as "-x".
    if (!ModelNames::isSafeSource(typed.trimmed()))
        return QStringLiteral("Not added: a model can't start with \"-\" — %1 would take it for one of its options.")
            .arg(displayName(m_backend));
    m_manager.addUserModel(m_backend, typed, false);
    return {};
}

void LocalRunnerPageModel::addFile(const QUrl &file)
{
    // Only llama.cpp takes a model file here. Other runners and URLs that aren't local files are
    // ignored without a message.
    if (m_backend == LocalBackend::llamaCpp && file.isLocalFile())
        m_manager.addUserModel(LocalBackend::llamaCpp, file.toLocalFile(), true);
}

// Only remembers the record for the question put to the user; nothing is removed before
// confirmDeletion().
void LocalRunnerPageModel::requestDeletion(const QString &recordId)
{
    m_pendingDeletion = m_manager.record(recordId);
    emit pendingDeletionChanged();
}

QString LocalRunnerPageModel::deletionMessage() const
{
    return m_pendingDeletion ? ModelLibraryText::deletionMessage(*m_pendingDeletion) : QString();
}

void LocalRunnerPageModel::confirmDeletion()
{
    if (!m_pendingDeletion)
        return;
    // The copy is needed because cancelDeletion() empties m_pendingDeletion. Clearing it before
    // the removal means a second confirmation finds nothing pending and returns above.
    const LocalModelRecord record = *m_pendingDeletion;
    cancelDeletion();
    deleteLocalModel(m_manager, record);
}

void LocalRunnerPageModel::cancelDeletion()
{
    // Without this check, cancelling with nothing pending would still emit a change.
    if (!m_pendingDeletion)
        return;
    m_pendingDeletion.reset();
    emit pendingDeletionChanged();
}
