#include "providers/CustomProviderStore.h"

#include "core/APIKeyStore.h"
#include "core/AppDataLocation.h"
#include "core/ReplacedById.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"
#include "providers/ProviderLogoStore.h"

#include <QCoreApplication>

CustomProviderStore &CustomProviderStore::shared()
{
    static CustomProviderStore *const store = [] {
        auto *created = new CustomProviderStore(UserDefaults::shared(), CredentialStore::shared(),
                                                ProviderLogoStore::shared(), AppDataLocation::directory());
        // The list still being encoded reaches the settings before they are flushed at exit.
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, created, [created] {
                created->waitForWrites();
                UserDefaults::shared().flush();
            });
        }
        return created;
    }();
    return *store;
}

CustomProviderStore::CustomProviderStore(UserDefaults &defaults, CredentialStore &credentials, ProviderLogoStore &logos,
                                         const QString &dataFolder, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_credentials(credentials), m_logos(logos),
      m_list(defaults, storageKey, dataFolder)
{
    // An unreadable list leaves the store empty; the list is kept aside before the next write.
    m_configs = m_list.read<CustomProviderConfig>().value_or(QList<CustomProviderConfig>());
}

void CustomProviderStore::assign(QList<CustomProviderConfig> configs)
{
    if (configs == m_configs)
        return;
    m_configs = std::move(configs);
    emit configsChanged();
}

void CustomProviderStore::persist()
{
    m_list.write(m_configs);
}

void CustomProviderStore::save(const CustomProviderConfig &config, const QString &apiKey)
{
    // The key first: a connection whose key could not be kept is not added as if it had been.
    const QString key = apiKey.trimmed();
    if (!key.isEmpty())
        APIKeyStore::saveAPIKey(key, customProviderKeyAccount(config.id), m_defaults, m_credentials);
    assign(replacedOrAppendedById(m_configs, config));
    persist();
}

void CustomProviderStore::remove(const QUuid &id)
{
    QList<CustomProviderConfig> configs = m_configs;
    const auto first = std::find_if(configs.cbegin(), configs.cend(),
                                    [&](const CustomProviderConfig &c) { return c.id == id; });
    if (first != configs.cend() && first->customLogoFileName)
        m_logos.deleteLogo(*first->customLogoFileName);
    configs.removeIf([&](const CustomProviderConfig &c) { return c.id == id; });
    assign(std::move(configs));

    // The key goes too, also when no connection had this id; a refusing key store leaves it behind
    // but does not keep the connection.
    try {
        APIKeyStore::saveAPIKey(QString(), customProviderKeyAccount(id), m_defaults, m_credentials);
    } catch (const CredentialStoreError &) {
    }
    persist();
}

std::optional<CustomProviderConfig> CustomProviderStore::config(const QString &owningModelId) const
{
    for (const CustomProviderConfig &config : m_configs)
        if (config.trimmedModelIDs().contains(owningModelId))
            return config;
    return std::nullopt;
}

void CustomProviderStore::setCustomLogo(const std::optional<QString> &fileName, const QUuid &id)
{
    QList<CustomProviderConfig> configs = m_configs;
    const auto found = std::find_if(configs.begin(), configs.end(),
                                    [&](const CustomProviderConfig &c) { return c.id == id; });
    if (found == configs.end())
        return;
    found->customLogoFileName = fileName;
    assign(std::move(configs));
    persist();
}

QList<APIModel> CustomProviderStore::syntheticModels() const
{
    QList<APIModel> models;
    for (const CustomProviderConfig &config : m_configs)
        for (const QString &modelId : config.trimmedModelIDs())
            models.append(APIModel{modelId, std::nullopt, QStringLiteral("text"), std::nullopt});
    return models;
}
