// Making a local model's server ready: Ollama's own server, or the one llama.cpp or MLX server the manager
// spawns per model, watched through its output and probed until it answers. At most one start is in
// flight; requests for its model share its outcome, others wait for it to end before their own start.

#include "local/LocalAIManager.h"

#include "core/TextCut.h"
#include "local/LocalAIError.h"
#include "local/LocalHttp.h"
#include "local/LoopbackPort.h"
#include "local/ModelNames.h"
#include "platform/ChildLifetime.h"
#include "platform/SearchPath.h"
#include "providers/CancellableWait.h"
#include "providers/NetworkError.h"

#include <QElapsedTimer>
#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {

// With a one second pause after each probe, 1800 probes last at least 30 minutes, and up to about
// 90 if each one runs into its two second timeout. A first start may have to download the whole
// model in that time.
constexpr int maxReadinessProbes = 1800;
constexpr auto readinessProbeInterval = 1s;
constexpr auto probeTimeout = 2s;
constexpr qint64 retiredServerGraceMs = 5000;
constexpr qsizetype exitTextCharacters = 400;

QStringList runnerArguments(const LocalModelRecord &record)
{
    const QString source = record.source.value_or(QString());
    const QString portText = QString::number(port(record.backend));
    if (record.backend == LocalBackend::mlx)
        return {"--model", source, "--port", portText, "--host", "127.0.0.1"};
    return {record.isFile.value_or(false) ? "-m" : "-hf", source, "--port", portText, "--host", "127.0.0.1"};
}

QString startingText(const LocalModelRecord &record)
{
    if (record.isFile.value_or(false))
        return QStringLiteral("Loading ") + record.displayName + QStringLiteral("…");
    return QStringLiteral("Starting ") + displayName(record.backend)
           + QStringLiteral(" — first run downloads the model, which can take a while…");
}

// The QPointer turns null when the process object is deleted, so a stale pointer reads as not
// running. A process that is still starting counts as running.
bool isRunning(const QPointer<QProcess> &process)
{
    return process && process->state() != QProcess::NotRunning;
}

} // namespace

// Returns the server's base URL once it answers, or throws. Ollama has its own path. For the other
// backends the call joins a start in flight, reuses the running server, or begins a start itself.
QCoro::Task<QUrl> LocalAIManager::ensureReady(const LocalModelRecord &record, CancellationToken cancellation)
{
    if (cancellation.isCancelled())
        throw NetworkError::cancelled();
    if (record.backend == LocalBackend::ollama) {
        const QUrl ollama = co_await ensureOllamaReady(cancellation);
        co_return ollama;
    }

    const CancellationToken lifetime = m_lifetime;
    // Other calls can run during each await, so the state is looked at afresh after one instead of
    // being trusted from before.
    for (;;) {
        // The local shared pointer keeps the start's outcome readable after runPendingStart has
        // cleared the member.
        if (const std::shared_ptr<PendingStart> pending = m_pendingStart) {
            co_await awaitStart(pending, cancellation);
            if (pending->modelId != record.id)
                continue; // another model's start ended: look again
            if (pending->error)
                std::rethrow_exception(pending->error);
            co_return baseURL(record.backend);
        }
        // A server is reused only if it serves this model, its process runs and it answers. If it
        // runs but doesn't answer, the code falls through to a new start, which stops it first.
        if (m_activeSpawned && m_activeSpawned->modelId == record.id && isRunning(m_spawnedProcess)) {
            const bool ready = co_await probeSpawnedReady(record.backend);
            if (lifetime.isCancelled() || cancellation.isCancelled())
                throw NetworkError::cancelled();
            // Another call may have begun a start during the probe, so that one has to be joined
            // or waited out first.
            if (m_pendingStart)
                continue;
            if (ready)
                co_return baseURL(record.backend);
        }
        break;
    }
    auto pending = std::make_shared<PendingStart>();
    pending->modelId = record.id;
    // No await lies between the last check of m_pendingStart and this write, which is what keeps
    // starts to one at a time. It also has to precede runPendingStart, which could finish and
    // clear the slot before returning.
    m_pendingStart = pending;
    runPendingStart(pending, record); // runs on by itself: a caller that stops leaves the start going
    co_await awaitStart(pending, cancellation);
    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return baseURL(record.backend);
}

// Nobody awaits this coroutine, so an exception is stored in `pending` for the waiters instead of
// escaping.
QCoro::Task<void> LocalAIManager::runPendingStart(std::shared_ptr<PendingStart> pending, LocalModelRecord record)
{
    const CancellationToken lifetime = m_lifetime;
    try {
        co_await startSpawnedServer(std::move(record));
    } catch (...) {
        pending->error = std::current_exception();
    }
    // The order matters: `done` is set and the slot freed before the waiters are woken, so they
    // find the outcome ready and those wanting another model can begin their own start.
    pending->done = true;
    if (!lifetime.isCancelled() && m_pendingStart == pending)
        m_pendingStart.reset();
    pending->finished.notify();
}

// Cancelling wakes the waiters through the same `finished` signal as the end of the start. It
// wakes the others too; they find neither `done` nor their own token set and wait again.
QCoro::Task<void> LocalAIManager::awaitStart(std::shared_ptr<PendingStart> pending, CancellationToken cancellation)
{
    const QMetaObject::Connection stop = QObject::connect(cancellation.signal(), &CancellationSignal::cancelled,
                                                          &pending->finished, [pending] { pending->finished.notify(); });
    const auto disconnect = qScopeGuard([stop] { QObject::disconnect(stop); });
    // `done` is tested first, so a caller cancelled just as the start ends still gets the outcome.
    while (!pending->done) {
        if (cancellation.isCancelled())
            throw NetworkError::cancelled();
        co_await pending->finished.next();
    }
}

// The server is probed before anything else, so one started outside the manager is used as it is,
// even when no Ollama executable was detected.
QCoro::Task<QUrl> LocalAIManager::ensureOllamaReady(CancellationToken cancellation)
{
    const CancellationToken lifetime = m_lifetime;
    const auto stopped = [&] { return lifetime.isCancelled() || cancellation.isCancelled(); };
    if (co_await fetchOllamaTags()) {
        if (stopped())
            throw NetworkError::cancelled();
        setOllamaReachable(true);
        co_return baseURL(LocalBackend::ollama);
    }
    if (stopped())
        throw NetworkError::cancelled();
    if (!m_installed.contains(LocalBackend::ollama))
        throw LocalAIError::notInstalled(LocalBackend::ollama);

    setStartupStatus(QStringLiteral("Starting Ollama…"));
    // The guard captures the lifetime token by value and checks it first, because it may run after
    // the manager has been destroyed.
    const auto clearStatus = qScopeGuard([this, lifetime] {
        if (!lifetime.isCancelled())
            setStartupStatus(std::nullopt);
    });
    if (!startManagedOllamaServe())
        throw LocalAIError::startFailed(LocalBackend::ollama, QStringLiteral("couldn't launch `ollama serve`"));
    // Counted only after a successful launch, and the guard below takes it back on return and on
    // throw alike.
    setOllamaStartsAwaited(m_ollamaStartsAwaited + 1);
    const auto startOver = qScopeGuard([this, lifetime] {
        if (!lifetime.isCancelled())
            setOllamaStartsAwaited(m_ollamaStartsAwaited - 1);
    });
    for (int poll = 0; poll < serveStartPolls; ++poll) {
        co_await cancellableWait(serveStartPollInterval, cancellation);
        if (stopped())
            throw NetworkError::cancelled();
        // Fetching takes time as well, so the stop check is repeated after it, before the answer
        // is used.
        const bool answered = (co_await fetchOllamaTags()).has_value();
        if (stopped())
            throw NetworkError::cancelled();
        if (answered) {
            setOllamaReachable(true);
            // The caller needs only the URL and shouldn't wait for the model list; false, because
            // the server is already up.
            refreshOllamaModels(false); // runs on by itself
            co_return baseURL(LocalBackend::ollama);
        }
    }
    throw LocalAIError::startFailed(LocalBackend::ollama,
                                    QStringLiteral("the server didn't come up — try running `ollama serve` yourself"));
}

// Replaces the current server with one for this record and returns once it answers. The old server
// is stopped first, so it is gone even if a later step throws.
QCoro::Task<void> LocalAIManager::startSpawnedServer(LocalModelRecord record)
{
    const CancellationToken lifetime = m_lifetime;
    const LocalBackend backend = record.backend;
    stopSpawnedServer();
    const std::optional<QString> executable = resolveBinary(executableName(backend));
    if (!executable)
        throw LocalAIError::notInstalled(backend);

    setStartingServer(true);
    setStartupStatus(startingText(record));
    // Clears the starting state however the function ends, including the throws below, unless the
    // manager itself is ending.
    const auto idle = qScopeGuard([this, lifetime] {
        if (lifetime.isCancelled())
            return;
        setStartingServer(false);
        setStartupStatus(std::nullopt);
    });
    if (backend == LocalBackend::ollama)
        throw LocalAIError::startFailed(backend, QStringLiteral("internal: ollama is not a spawned backend"));
    // A source that begins with "-" would be read by the runner as an option rather than as a
    // model.
    if (!ModelNames::isSafeSource(record.source.value_or(QString())))
        throw LocalAIError::startFailed(backend, QStringLiteral("the model's source can't start with \"-\""));

    // The old server may hold the same port until it has exited. Without this wait the check below
    // would take it for another program.
    co_await retireSpawnedServers();
    if (lifetime.isCancelled())
        throw NetworkError::cancelled();
    if (!LoopbackPort::isFree(port(backend)))
        throw LocalAIError::startFailed(backend, QStringLiteral("port %1 is already in use by another program").arg(port(backend)));

    // Starting from an empty log keeps an earlier run's output out of the failure text that
    // waitForSpawnedReady takes from its end.
    m_logs[backend].clear();
    emit serverLogsChanged();
    QProcess *process = attachLog(backend);
    process->setProgram(*executable);
    process->setArguments(runnerArguments(record));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), SearchPath::extended());
    process->setProcessEnvironment(environment);
    process->start();
    // QProcess doesn't emit finished for a program that failed to start, so childEnded won't run
    // and the object is released here.
    if (!process->waitForStarted()) {
        const QString reason = process->errorString();
        process->deleteLater();
        throw LocalAIError::startFailed(backend, reason);
    }
    // Both members must be set before the wait, since probeSpawnedReady answers false without a
    // running process and a matching active server.
    m_spawnedProcess = process;
    setActiveSpawned(SpawnedServer{backend, record.id});
    co_await waitForSpawnedReady(backend, process);
}

// Returns once the server answers. It throws when the process exits or is replaced, when the
// manager ends, or when the probes run out.
QCoro::Task<void> LocalAIManager::waitForSpawnedReady(LocalBackend backend, QPointer<QProcess> process)
{
    const CancellationToken lifetime = m_lifetime;
    for (int probe = 0;; ++probe) {
        if (!isRunning(process) || process != m_spawnedProcess) {
            // Runners print the reason for an exit last, so the final 400 characters of the log
            // serve as the error text.
            const QString tail = TextCut::tail(serverLog(backend), exitTextCharacters);
            // The active server is cleared only if it is this one or if none is left; a newer
            // server keeps its entry.
            if (process == m_spawnedProcess || !m_spawnedProcess)
                setActiveSpawned(std::nullopt);
            throw LocalAIError::startFailed(backend, tail.isEmpty() ? QStringLiteral("the server exited immediately") : tail);
        }
        const bool ready = co_await probeSpawnedReady(backend);
        if (lifetime.isCancelled())
            throw NetworkError::cancelled();
        // The process may have been replaced during the probe, in which case the answer belongs to
        // another server.
        if (ready && process == m_spawnedProcess)
            co_return;
        co_await cancellableWait(readinessProbeInterval, lifetime);
        if (lifetime.isCancelled())
            throw NetworkError::cancelled();
        // Probes count from 0, so 1799 is the 1800th and last.
        if (probe == maxReadinessProbes - 1) {
            if (process == m_spawnedProcess)
                stopSpawnedServer();
            throw LocalAIError::startFailed(backend, QStringLiteral("timed out waiting for the server to become ready"));
        }
    }
}

QCoro::Task<bool> LocalAIManager::probeSpawnedReady(LocalBackend backend)
{
    if (backend == LocalBackend::ollama)
        co_return (co_await fetchOllamaTags()).has_value();
    // Only our own server counts: another program that answers on the port is not the model asked for.
    if (!isRunning(m_spawnedProcess) || !m_activeSpawned || m_activeSpawned->backend != backend)
        co_return false;
    if (backend == LocalBackend::llamaCpp) {
        LocalHttp::Request health{loopbackURL(backend, QStringLiteral("/health")), probeTimeout};
        const std::optional<LocalHttp::Answer> answer = co_await LocalHttp::send(std::move(health));
        // llama.cpp opens its port before the model is loaded and answers with an error status
        // until then, so both the 200 and the "ok" are required.
        co_return answer && answer->status == 200 && answer->body.contains("\"ok\"");
    }
    // The MLX server loads its model before it listens, so any answer means ready. Its model list need not
    // name the model (it lists what it finds in its cache, under names of its own).
    LocalHttp::Request models{loopbackURL(backend, QStringLiteral("/v1/models")), probeTimeout};
    co_return (co_await LocalHttp::send(std::move(models))).has_value();
}

// Only asks the process to end and returns at once. A running one moves to m_retiredServers, where
// retireSpawnedServers waits for it before the next start.
void LocalAIManager::stopSpawnedServer()
{
    if (isRunning(m_spawnedProcess)) {
        m_spawnedProcess->terminate();
        m_retiredServers.append(m_spawnedProcess);
    }
    // Cleared right away, so when the old process exits, childEnded doesn't take it for the
    // current server.
    m_spawnedProcess = nullptr;
    setActiveSpawned(std::nullopt);
}

QCoro::Task<void> LocalAIManager::retireSpawnedServers()
{
    const CancellationToken lifetime = m_lifetime;
    // A server asked to end gets a while to do so and is killed after that; the next one needs its port.
    const QList<QPointer<QProcess>> retiring = m_retiredServers;
    for (const QPointer<QProcess> &process : retiring) {
        // The five seconds run anew for each process from its turn in the loop. Those further back
        // were asked to end earlier, so they have had longer.
        QElapsedTimer waited;
        waited.start();
        while (isRunning(process) && waited.elapsed() < retiredServerGraceMs) {
            co_await cancellableWait(50ms, lifetime);
            if (lifetime.isCancelled())
                co_return;
        }
        if (isRunning(process)) {
            process->kill();
            // kill() returns before the process is gone, and the port stays taken until it is.
            while (isRunning(process)) {
                co_await cancellableWait(20ms, lifetime);
                if (lifetime.isCancelled())
                    co_return;
            }
        }
    }
    m_retiredServers.removeIf([](const QPointer<QProcess> &process) { return !isRunning(process); });
}

// --- Output and end of every child process

QProcess *LocalAIManager::attachLog(LocalBackend backend)
{
    // The manager is the parent and so owns the process; childEnded releases it earlier when it
    // exits.
    auto *process = new QProcess(this);
    // Error output is merged into standard output, so the one reader below receives both in order.
    process->setProcessChannelMode(QProcess::MergedChannels);
    ChildLifetime::endWithApplication(*process);
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process, backend] { appendLog(backend, process->readAllStandardOutput()); });
    connect(process, &QProcess::finished, this, [this, process] { childEnded(process); });
    return process;
}

void LocalAIManager::appendLog(LocalBackend backend, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // The text can be empty although bytes came in; there is then nothing new to show.
    const QString text = m_logs[backend].append(bytes);
    if (text.isEmpty())
        return;
    emit serverLogsChanged();
    // Output becomes the startup status only during a start, so later log lines of a running
    // server don't bring the status back.
    if (m_isStartingServer)
        if (const std::optional<QString> line = RunnerLog::statusLine(text))
            setStartupStatus(*line);
}

QString LocalAIManager::serverLog(LocalBackend backend) const
{
    // Looked up with find, because a const method can't use operator[], which would add an empty
    // log.
    const auto found = m_logs.find(backend);
    return found == m_logs.end() ? QString() : found->second.text();
}

// Runs for the current server, a retired one and the managed Ollama alike, and drops whichever
// reference held the process. deleteLater is needed because the process is still emitting its
// signal.
void LocalAIManager::childEnded(QProcess *process)
{
    if (process == m_spawnedProcess) {
        m_spawnedProcess = nullptr;
        setActiveSpawned(std::nullopt);
    }
    if (process == m_managedOllama)
        m_managedOllama = nullptr;
    m_retiredServers.removeAll(process);
    process->deleteLater();
}

// The startup status, the starting flag and the active server share spawnedChanged, so a listener
// has to read all three again.
void LocalAIManager::setStartupStatus(std::optional<QString> status)
{
    if (status == m_startupStatus)
        return;
    m_startupStatus = std::move(status);
    emit spawnedChanged();
}

void LocalAIManager::setStartingServer(bool starting)
{
    if (starting == m_isStartingServer)
        return;
    m_isStartingServer = starting;
    emit spawnedChanged();
}

void LocalAIManager::setActiveSpawned(std::optional<SpawnedServer> server)
{
    m_activeSpawned = std::move(server);
    emit spawnedChanged(); // on every write
}
