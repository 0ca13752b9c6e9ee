#pragma once

#include "core/APIModel.h"
#include "core/CancellationToken.h"
#include "core/StoredList.h"
#include "local/CuratedOllamaCatalog.h"
#include "local/HuggingFaceLookups.h"
#include "local/LocalModelRecord.h"
#include "local/OllamaKeepAliveDuration.h"
#include "local/OllamaModelStatus.h"
#include "local/OllamaTags.h"
#include "local/RunnerLog.h"
#include "providers/CoroutineWakeup.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class UserDefaults;

// The published state of one Hugging Face download.
struct ModelDownloadState {
    QString status;
    std::optional<double> fraction; // 0…1; absent while no amount is known
    bool failed = false;
    bool finished = false;

    bool operator==(const ModelDownloadState &) const = default;
};

// The one store of the local model runtime: which runners are installed, which local models exist (Ollama's
// and those the user added), the servers it runs, and the progress of pulls and downloads. Lives on the
// main thread; every signal is sent only when its value really changed.
class LocalAIManager : public QObject {
    Q_OBJECT
public:
    // The llama.cpp or MLX server the manager started, with the id of the record it serves.
    struct SpawnedServer {
        LocalBackend backend;
        QString modelId;
        bool operator==(const SpawnedServer &) const = default;
    };

    // The process-wide manager on the application's settings and data folder; on first use it detects the
    // runners and reads Ollama's model list.
    static LocalAIManager &shared();
    // A manager on its own settings domain and data folder (downloaded models go to its "Models").
    LocalAIManager(UserDefaults &defaults, const QString &dataFolder, QObject *parent = nullptr);
    ~LocalAIManager() override;

    // Detects the runners, then reads Ollama's model list without starting its server.
    QCoro::Task<void> startUp();

    // The catalogue shipped with the application; read once, the program stops when it is broken.
    static const CuratedCatalog &curatedCatalog();
    static std::optional<ProviderBrand> guessBrand(const QString &name);
    // "On this computer" for no size; "1.2 GB on this computer" or "350 MB on this computer".
    static QString formatBytes(std::optional<qint64> bytes);

    // --- Runners and their executables
    const QSet<LocalBackend> &installed() const { return m_installed; }
    void detectInstalledBackends();
    // The first executable file `name` on PATH, then the usual install folders; nothing when none.
    static std::optional<QString> resolveBinary(const QString &name);

    // --- Models
    const QList<LocalModelRecord> &ollamaModels() const { return m_ollamaModels; }
    bool isOllamaReachable() const { return m_ollamaReachable; }
    // True while an `ollama serve` launched by us is awaited, until it answers or is given up on.
    bool isStartingOllama() const { return m_ollamaStartsAwaited > 0; }
    const QList<LocalModelRecord> &userModels() const { return m_userModels; }
    // Where a stored list with unreadable records was kept aside; the pages tell the user once.
    const std::optional<QString> &keptAsidePath() const { return m_storedUserModels.keptAsidePath(); }
    void addUserModel(LocalBackend backend, const QString &source, bool isFile);
    void removeUserModel(const QString &id);
    // The first record with exactly this id (installed Ollama models first, then user-added ones).
    std::optional<LocalModelRecord> record(const QString &modelId) const;
    bool owns(const QString &modelId) const { return record(modelId).has_value(); }
    // The local text models and the local image models as selectable entries.
    QList<APIModel> syntheticModels() const;
    QList<APIModel> imageSyntheticModels() const;

    OllamaKeepAliveDuration ollamaKeepAliveDuration() const { return m_keepAlive; }
    void setOllamaKeepAliveDuration(OllamaKeepAliveDuration duration);

    // --- Ollama
    // Re-reads the installed Ollama models; with the flag it may start `ollama serve` first. Never throws.
    QCoro::Task<void> refreshOllamaModels(bool startServerIfNeeded);
    QCoro::Task<std::optional<OllamaTags>> fetchOllamaTags();
    void applyOllamaTags(const OllamaTags &tags);
    // True when our `ollama serve` runs or was just launched.
    bool startManagedOllamaServe();
    bool isManagedOllamaRunning() const;
    // The live status of a loaded Ollama model, or nothing; nothing at once when `cancellation` fires.
    QCoro::Task<std::optional<OllamaModelStatus>> ollamaModelStatus(const QString &modelName,
                                                                    CancellationToken cancellation = {});
    // Asks Ollama to load the model and keep it for `keepAlive`; true when it answered 200.
    QCoro::Task<bool> primeOllamaModel(const QString &modelName, const QString &keepAlive);
    // The id of the installed Ollama record a library name refers to ("llama3" finds "llama3:latest").
    std::optional<QString> installedOllamaModelId(const QString &name) const;

    // --- Pulls and deletions through Ollama
    // Downloads the model by name; true when Ollama finished the download. Its progress and outcome are
    // told through pullStatus.
    QCoro::Task<bool> pullOllamaModel(QString name);
    QCoro::Task<void> deleteOllamaModel(QString name);
    bool isPulling() const { return m_isPulling; }
    const std::optional<QString> &pullingModelName() const { return m_pullingModelName; }
    const std::optional<QString> &pullStatus() const { return m_pullStatus; }
    std::optional<double> pullFraction() const { return m_pullFraction; }

    // --- Spawned runners
    // Makes sure the record's runner serves its model and gives the address of its OpenAI-style server.
    // Throws LocalAIError, or NetworkError::cancelled() when `cancellation` fires during a wait.
    QCoro::Task<QUrl> ensureReady(const LocalModelRecord &record, CancellationToken cancellation = {});
    // One readiness probe of the runner's server; only our own living server counts for llama.cpp and MLX.
    QCoro::Task<bool> probeSpawnedReady(LocalBackend backend);
    // Asks the spawned server to end; it is killed when it has not ended before the next start.
    void stopSpawnedServer();
    std::optional<SpawnedServer> activeSpawned() const { return m_activeSpawned; }
    bool isStartingServer() const { return m_isStartingServer; }
    const std::optional<QString> &startupStatus() const { return m_startupStatus; }
    // The last output of each runner (at most 6000 characters each).
    QString serverLog(LocalBackend backend) const;

    // --- Hugging Face downloads
    // Downloads one GGUF file of `repo` (the manager chooses one when `file` is absent) into the Models
    // folder and adds it as a llama.cpp model; `onComplete` gets the new id, or nothing. A second start
    // while the repository downloads is ignored.
    void startHFDownload(const QString &repo, std::optional<GGUFFile> file,
                         std::function<void(std::optional<QString>)> onComplete = {});
    void cancelHFDownload(const QString &repo);
    const QHash<QString, ModelDownloadState> &hfDownloads() const { return m_hfDownloads; }
    std::optional<QString> downloadedModelId(const QString &repo) const;
    // The folder downloaded model files go to.
    QString modelsFolder() const;

signals:
    // The installed or user-added models changed.
    void modelsChanged();
    void installedChanged();
    void ollamaReachableChanged();
    void isStartingOllamaChanged();
    void keepAliveChanged();
    void serverLogsChanged();
    void spawnedChanged(); // activeSpawned, isStartingServer or startupStatus
    void pullChanged();    // isPulling, pullingModelName, pullStatus or pullFraction
    void hfDownloadsChanged();

private:
    friend class LocalAIManagerTestAccess;

    // A managed `ollama serve` just launched is asked this many times, this far apart, whether it answers.
    static constexpr int serveStartPolls = 20;
    static constexpr std::chrono::milliseconds serveStartPollInterval{700};

    // The start in flight: every request waits for it, and those for its model take its outcome.
    struct PendingStart {
        QString modelId;
        bool done = false;
        std::exception_ptr error;
        CoroutineWakeup finished;
    };

    void loadUserModels();
    void persistUserModels();
    void setUserModels(QList<LocalModelRecord> models);
    void setOllamaModels(QList<LocalModelRecord> models);
    void setOllamaReachable(bool reachable);
    void setOllamaStartsAwaited(int count);
    void setInstalled(QSet<LocalBackend> installed);
    void setStartupStatus(std::optional<QString> status);
    void setStartingServer(bool starting);
    void setActiveSpawned(std::optional<SpawnedServer> server);
    void setPull(bool isPulling, std::optional<QString> name, std::optional<QString> status, std::optional<double> fraction);
    void setPullStatus(std::optional<QString> status, std::optional<double> fraction);
    void setDownloadState(const QString &repo, std::optional<ModelDownloadState> state);
    void stopChildrenAtQuit();

    QProcess *attachLog(LocalBackend backend);
    void appendLog(LocalBackend backend, const QByteArray &bytes);
    void childEnded(QProcess *process);

    QCoro::Task<QUrl> ensureOllamaReady(CancellationToken cancellation);
    QCoro::Task<void> runPendingStart(std::shared_ptr<PendingStart> pending, LocalModelRecord record);
    static QCoro::Task<void> awaitStart(std::shared_ptr<PendingStart> pending, CancellationToken cancellation);
    QCoro::Task<void> startSpawnedServer(LocalModelRecord record);
    QCoro::Task<void> waitForSpawnedReady(LocalBackend backend, QPointer<QProcess> process);
    QCoro::Task<void> retireSpawnedServers();

    QCoro::Task<std::optional<QString>> runHFDownload(QString repo, std::optional<GGUFFile> file, CancellationToken cancel);

    CancellationToken m_lifetime; // fires when the manager goes: tasks still running stop touching it
    UserDefaults &m_defaults;
    const QString m_dataFolder;
    StoredList m_storedUserModels;

    QSet<LocalBackend> m_installed;
    bool m_ollamaReachable = false;
    int m_ollamaStartsAwaited = 0; // a start from the settings page and one for a chat may overlap
    QList<LocalModelRecord> m_ollamaModels;
    QList<LocalModelRecord> m_userModels;
    std::map<LocalBackend, RunnerLog> m_logs;
    std::optional<SpawnedServer> m_activeSpawned;
    bool m_isStartingServer = false;
    std::optional<QString> m_startupStatus;
    bool m_isPulling = false;
    std::optional<QString> m_pullingModelName;
    std::optional<QString> m_pullStatus;
    std::optional<double> m_pullFraction;
    OllamaKeepAliveDuration m_keepAlive = OllamaKeepAliveDuration::fiveMinutes;
    QPointer<QProcess> m_spawnedProcess;
    QList<QPointer<QProcess>> m_retiredServers; // asked to end, not yet gone
    QPointer<QProcess> m_managedOllama;
    std::shared_ptr<PendingStart> m_pendingStart;
    QHash<QString, ModelDownloadState> m_hfDownloads;
    QHash<QString, CancellationToken> m_hfDownloadTasks;
};
