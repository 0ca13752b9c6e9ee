/*
 * Answers the sidebar's row lists afresh on each read from the stores it was given, so the stores'
 * change signals need only be passed on as the lists' own. The Tavo key is the exception: its
 * presence is cached in m_hasTavoKey, because the lookup runs on a pool thread and answers later
 * through m_keyLookup. One lookup is awaited at a time, and a refresh that comes while it runs is
 * remembered in m_lookUpAgain and made up for when it finishes.
 */
#include "SettingsSidebarModel.h"

#include "core/APIKeyChanges.h"
#include "core/APIKeyStore.h"
#include "core/JsonFields.h"
#include "local/LocalAIManager.h"
#include "local/LocalBackendPresentation.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ModelProviderKey.h"
#include "providers/ProviderLogoStore.h"

#include <QtConcurrentRun>
#include <algorithm>

SettingsSidebarModel::SettingsSidebarModel(QObject *parent)
    : SettingsSidebarModel(CustomProviderStore::shared(), ModelPreferencesStore::shared(), ProviderLogoStore::shared(),
                           LocalAIManager::shared(), parent)
{
}

SettingsSidebarModel::SettingsSidebarModel(CustomProviderStore &providers, ModelPreferencesStore &preferences,
                                           ProviderLogoStore &logos, LocalAIManager &localAI, QObject *parent)
    : QObject(parent), m_providers(providers), m_preferences(preferences), m_logos(logos), m_localAI(localAI)
{
    connect(&m_providers, &CustomProviderStore::configsChanged, this, &SettingsSidebarModel::customProvidersChanged);
    connect(&m_preferences, &ModelPreferencesStore::disabledProviderIDsChanged, this,
            &SettingsSidebarModel::customProvidersChanged);
    // These are the three inputs of localRunners(): isInstalled follows the first, isActive the
    // other two. The signals need one common signature to share this list.
    for (const auto change : {&LocalAIManager::installedChanged, &LocalAIManager::ollamaReachableChanged,
                              &LocalAIManager::spawnedChanged})
        connect(&m_localAI, change, this, &SettingsSidebarModel::localRunnersChanged);
    connect(&APIKeyChanges::shared(), &APIKeyChanges::keyChanged, this, [this](const QString &account) {
        if (account == tavoKeyAccount)
            refreshTavoKey();
    });
    connect(&m_keyLookup, &QFutureWatcher<bool>::finished, this, [this] {
        // An answer overtaken by a newer request is dropped, not published. The flag is cleared as
        // it is read, or each finished lookup would start another without end. The watcher is no
        // longer running here, so refreshTavoKey starts a lookup instead of setting the flag
        // again.
        if (std::exchange(m_lookUpAgain, false))
            return refreshTavoKey();
        const bool stored = m_keyLookup.result();
        if (stored == m_hasTavoKey)
            return;
        m_hasTavoKey = stored;
        emit hasTavoKeyChanged();
    });
    refreshTavoKey();
}

void SettingsSidebarModel::refreshTavoKey()
{
    if (m_keyLookup.isRunning()) {
        m_lookUpAgain = true;
        return;
    }
    // The lambda captures nothing of this object, so a lookup that outlasts the model touches none
    // of its members. Only the yes or no comes back, not the key.
    m_keyLookup.setFuture(QtConcurrent::run([] { return APIKeyStore::loadAPIKey(tavoKeyAccount).has_value(); }));
}

QVariantList SettingsSidebarModel::customProviders() const
{
    QList<CustomProviderConfig> configs = m_providers.configs();
    // Sorts a local copy. Providers with the same createdAt stay in the store's order, so their
    // rows don't swap between reads.
    std::stable_sort(configs.begin(), configs.end(),
                     [](const auto &a, const auto &b) { return a.createdAt < b.createdAt; });
    QVariantList rows;
    for (const CustomProviderConfig &config : configs) {
        const QString uuid = JsonFields::uuidText(config.id);
        rows.append(QVariantMap{
            {"selectionId", QStringLiteral("custom-provider:") + uuid},
            {"title", config.displayName()},
            {"isEnabled", !m_preferences.disabledProviderIDs().contains(ModelProviderKey::custom(config.id).storedID())},
            {"brand", rawValue(config.brand)},
            {"customLogoSource",
             config.customLogoFileName ? m_logos.imageUrl(*config.customLogoFileName).toString() : QString()},
        });
    }
    return rows;
}

QVariantList SettingsSidebarModel::localRunners() const
{
    const std::optional<LocalAIManager::SpawnedServer> spawned = m_localAI.activeSpawned();
    QVariantList rows;
    for (const LocalBackend backend : allLocalBackends) {
        // A single spawned server is compared with each runner: while it runs llama.cpp, that row
        // is active and the MLX row is not, and with none spawned neither is. Ollama's row ignores
        // it.
        const bool isActive = backend == LocalBackend::ollama ? m_localAI.isOllamaReachable()
                                                              : spawned && spawned->backend == backend;
        rows.append(QVariantMap{{"selectionId", QStringLiteral("local:") + rawValue(backend)},
                                {"title", displayName(backend)},
                                {"icon", LocalBackendPresentation::iconName(backend)},
                                {"tint", LocalBackendPresentation::accentHex(backend)},
                                {"isInstalled", m_localAI.installed().contains(backend)},
                                {"isActive", isActive}});
    }
    return rows;
}
