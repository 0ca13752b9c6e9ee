// The manager's state, its start-up and shutdown, and the user-added models with their storage.

#include "local/LocalAIManager.h"

#include "core/AppDataLocation.h"
#include "core/PlatformTerms.h"
#include "local/DownloadedModelFiles.h"
#include "local/FileDownload.h"
#include "local/BrandGuess.h"
#include "local/ModelNames.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString userModelsKey = QStringLiteral("tavo_local_models");
const QString keepAliveKey = QStringLiteral("ollama_keep_alive_duration");
} // namespace

LocalAIManager &LocalAIManager::shared()
{
    // Created once and never deleted, so its destructor doesn't run at exit; the aboutToQuit
    // connection is what stops its child processes.
    static auto *manager = [] {
        auto *created = new LocalAIManager(UserDefaults::shared(), AppDataLocation::directory());
        created->startUp(); // runs on by itself
        return created;
    }();
    return *manager;
}

LocalAIManager::LocalAIManager(UserDefaults &defaults, const QString &dataFolder, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_dataFolder(dataFolder), m_storedUserModels(defaults, userModelsKey, dataFolder)
{
    // Missing or unrecognised text leaves the member's default of five minutes in place.
    if (const auto stored = keepAliveFromText(defaults.value(keepAliveKey).toString()))
        m_keepAlive = *stored;
    loadUserModels();
    FileDownload::removeAbandoned(modelsFolder()); // of a run that was killed while it downloaded
    // Without an application object there is no quit signal, and only the destructor stops the
    // children.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &LocalAIManager::stopChildrenAtQuit);
}

LocalAIManager::~LocalAIManager()
{
    // Cancelled first, so that tasks still waiting can see the manager is going before its
    // processes are stopped.
    m_lifetime.cancel();
    stopChildrenAtQuit();
}

QCoro::Task<void> LocalAIManager::startUp()
{
    // Detection finishes before the first wait. The false below keeps start-up from launching an
    // Ollama server.
    detectInstalledBackends();
    co_await refreshOllamaModels(false);
}

const CuratedCatalog &LocalAIManager::curatedCatalog()
{
    static const CuratedCatalog catalog = CuratedOllamaCatalog::loadOrFail();
    return catalog;
}

std::optional<ProviderBrand> LocalAIManager::guessBrand(const QString &name)
{
    return BrandGuess::forName(name, curatedCatalog());
}

QString LocalAIManager::formatBytes(std::optional<qint64> bytes)
{
    // Zero and negative sizes are treated like an unknown one.
    if (!bytes || *bytes < 1)
        return PlatformTerms::localized(QStringLiteral("On this Mac"));
    // Decimal units: 1,234,000,000 bytes give 1.234 and read "1.2 GB", while 350,000,000 give 0.35
    // and read "350 MB".
    const double gigabytes = double(*bytes) / 1e9;
    const QString text = gigabytes >= 1 ? QString::asprintf("%.1f GB on this Mac", gigabytes)
                                        : QString::asprintf("%.0f MB on this Mac", gigabytes * 1000);
    return PlatformTerms::localized(text);
}

// May run twice, at quit and again from the destructor. Clearing m_managedOllama makes the second
// pass skip that process.
void LocalAIManager::stopChildrenAtQuit()
{
    stopSpawnedServer();
    // These were already asked to end, and no later start will come to finish them off, so they
    // are killed outright. An entry turns null once its process object has been deleted.
    for (const QPointer<QProcess> &process : std::as_const(m_retiredServers))
        if (process)
            process->kill();
    if (m_managedOllama) {
        if (m_managedOllama->state() != QProcess::NotRunning)
            m_managedOllama->terminate();
        m_managedOllama = nullptr;
    }
}

// --- User-added models

void LocalAIManager::loadUserModels()
{
    if (const auto models = m_storedUserModels.readEach<LocalModelRecord>())
        m_userModels = *models;
}

void LocalAIManager::persistUserModels()
{
    m_storedUserModels.write(m_userModels);
}

void LocalAIManager::setUserModels(QList<LocalModelRecord> models)
{
    // Keeps the promise that modelsChanged is sent only for a real change. Storage is left to the
    // callers, which persist afterwards.
    if (models == m_userModels)
        return;
    m_userModels = std::move(models);
    emit modelsChanged();
}

void LocalAIManager::addUserModel(LocalBackend backend, const QString &source, bool isFile)
{
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty() || !ModelNames::isSafeSource(trimmed))
        return;
    // The id comes from the backend's prefix and the trimmed source, so adding the same source
    // again with stray spaces finds the existing record and changes nothing.
    const QString id = idPrefix(backend) + QLatin1Char(':') + trimmed;
    if (std::any_of(m_userModels.begin(), m_userModels.end(), [&](const auto &r) { return r.id == id; }))
        return;
    LocalModelRecord added{
        .id = id,
        .requestModelId = trimmed,
        .backend = backend,
        .displayName = isFile ? QFileInfo(trimmed).fileName() : trimmed,
        .detail = isFile ? PlatformTerms::localized(QStringLiteral("GGUF file on this Mac")) : QStringLiteral("Downloads on first chat · ") + trimmed,
        .source = trimmed,
        .isFile = isFile,
    };
    // Work on a copy: setUserModels() compares the new list with the current one, so editing
    // m_userModels in place would make them equal and lose the signal.
    QList<LocalModelRecord> models = m_userModels;
    models.append(added);
    setUserModels(std::move(models));
    persistUserModels();
}

void LocalAIManager::removeUserModel(const QString &id)
{
    const auto found = std::find_if(m_userModels.begin(), m_userModels.end(), [&](const auto &r) { return r.id == id; });
    // Must come before setUserModels(), which replaces the list that `found` points into. Only
    // records flagged as files with a known source have anything to delete.
    if (found != m_userModels.end() && found->isFile.value_or(false) && found->source)
        DownloadedModelFiles::remove(*found->source, modelsFolder());
    QList<LocalModelRecord> models = m_userModels;
    models.removeIf([&](const LocalModelRecord &r) { return r.id == id; });
    setUserModels(std::move(models));
    // A server still running for the removed model would serve a record that no longer exists, so
    // it is stopped too.
    if (m_activeSpawned && m_activeSpawned->modelId == id)
        stopSpawnedServer();
    persistUserModels();
}

QString LocalAIManager::modelsFolder() const
{
    return m_dataFolder + QLatin1Char('/') + AppDataLocation::modelsFolderName;
}

// --- Views of the local models

std::optional<LocalModelRecord> LocalAIManager::record(const QString &modelId) const
{
    for (const QList<LocalModelRecord> *list : {&m_ollamaModels, &m_userModels}) {
        for (const LocalModelRecord &candidate : *list)
            if (candidate.id == modelId)
                return candidate;
    }
    return std::nullopt;
}

namespace {
QList<APIModel> entries(const QList<LocalModelRecord> &ollama, const QList<LocalModelRecord> &user, bool images)
{
    QList<APIModel> models;
    for (const QList<LocalModelRecord> *list : {&ollama, &user}) {
        for (const LocalModelRecord &r : *list) {
            // An absent flag counts as text, so each record appears in exactly one of the two
            // views built from this helper.
            if (r.isImageGeneration.value_or(false) == images)
                models.append(APIModel{.id = r.id, .name = r.displayName, .type = images ? "image" : "text"});
        }
    }
    return models;
}
} // namespace

QList<APIModel> LocalAIManager::syntheticModels() const
{
    return entries(m_ollamaModels, m_userModels, false);
}

QList<APIModel> LocalAIManager::imageSyntheticModels() const
{
    return entries(m_ollamaModels, m_userModels, true);
}

void LocalAIManager::setOllamaKeepAliveDuration(OllamaKeepAliveDuration duration)
{
    m_defaults.setValue(keepAliveKey, keepAliveText(duration)); // written also when unchanged
    // Picking five minutes on fresh settings equals the default already held: the choice has been
    // stored above, but no signal is sent.
    if (duration == m_keepAlive)
        return;
    m_keepAlive = duration;
    emit keepAliveChanged();
}
