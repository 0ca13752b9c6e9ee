/*
 * Keeps the list of image connections in memory and passes each change on to the settings and the
 * key store. The constructor loads the list; save() and remove() change it through assign(), which
 * signals, and then hand the whole list to the background writer. Lookups read only the list in
 * memory, so they see a change before it is written. Keys are never held here: they are reached
 * through APIKeyStore under an account derived from the connection's id.
 */
#include "images/ImageProviderStore.h"

#include "core/APIKeyStore.h"
#include "core/AppDataLocation.h"
#include "core/ReplacedById.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <algorithm>

ImageProviderStore &ImageProviderStore::shared()
{
    // The store is never deleted, so references to it stay valid until the process ends.
    static ImageProviderStore *const store = [] {
        auto *created = new ImageProviderStore(UserDefaults::shared(), CredentialStore::shared(),
                                               AppDataLocation::directory());
        // The list still being encoded reaches the settings before they are flushed at exit.
        if (QCoreApplication *app = QCoreApplication::instance()) {
            // The order matters: flushing first could miss a list that the writer had yet to hand
            // over.
            QObject::connect(app, &QCoreApplication::aboutToQuit, created, [created] {
                created->waitForWrites();
                UserDefaults::shared().flush();
            });
        }
        return created;
    }();
    return *store;
}

ImageProviderStore::ImageProviderStore(UserDefaults &defaults, CredentialStore &credentials, const QString &dataFolder,
                                       QObject *parent)
    : QObject(parent), m_defaults(defaults), m_credentials(credentials), m_list(defaults, storageKey, dataFolder)
{
    m_configs = m_list.readEach<ImageProviderConfig>().value_or(QList<ImageProviderConfig>());
}

QList<ImageProviderConfig> ImageProviderStore::sortedConfigs() const
{
    QList<ImageProviderConfig> sorted = m_configs;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ImageProviderConfig &a, const ImageProviderConfig &b) {
        return a.createdAt < b.createdAt;
    });
    return sorted;
}

void ImageProviderStore::assign(QList<ImageProviderConfig> configs)
{
    // Compares every field of every connection, so saving an unchanged one emits no signal.
    // Otherwise directly connected receivers already see the new list, though it is not yet handed
    // to the writer.
    if (configs == m_configs)
        return;
    m_configs = std::move(configs);
    emit configsChanged();
}

void ImageProviderStore::save(const ImageProviderConfig &config, const QString &apiKey)
{
    // The key first: a connection whose key could not be kept is not added as if it had been.
    const QString key = apiKey.trimmed();
    // A blank key leaves the stored one as it is, so a connection can be edited without entering
    // its key again.
    if (!key.isEmpty())
        APIKeyStore::saveAPIKey(key, imageProviderKeyAccount(config.id), m_defaults, m_credentials);
    assign(replacedOrAppendedById(m_configs, config));
    m_list.write(m_configs);
}

void ImageProviderStore::remove(const QUuid &id)
{
    QList<ImageProviderConfig> configs = m_configs;
    configs.removeIf([&](const ImageProviderConfig &c) { return c.id == id; });
    assign(std::move(configs));

    const QString account = imageProviderKeyAccount(id);
    m_defaults.remove(APIKeyStore::legacyDefaultsKey(account));
    // The key goes too, also when no connection had this id; a refusing key store leaves it behind but
    // does not keep the connection.
    try {
        // Without the catch, a refusal would skip the write below, and the connection, already
        // gone from memory, would return at the next load.
        APIKeyStore::saveAPIKey(QString(), account, m_defaults, m_credentials);
    } catch (const CredentialStoreError &) {
    }
    m_list.write(m_configs);
}

std::optional<ImageProviderConfig> ImageProviderStore::config(const QString &owningModelId) const
{
    // When two connections list the same model id, the one saved first wins; the comparison is
    // case-sensitive.
    for (const ImageProviderConfig &config : m_configs)
        if (config.trimmedModelIDs().contains(owningModelId))
            return config;
    return std::nullopt;
}

bool ImageProviderStore::hasKey(const QUuid &id) const
{
    return APIKeyStore::loadAPIKey(imageProviderKeyAccount(id), m_defaults, m_credentials).has_value();
}

QList<APIModel> ImageProviderStore::syntheticModels() const
{
    QList<APIModel> models;
    // Duplicates are kept: a model id listed by two connections gives two entries, though config()
    // resolves both to the first connection.
    for (const ImageProviderConfig &config : m_configs)
        for (const QString &modelId : config.trimmedModelIDs())
            models.append(APIModel{modelId, std::nullopt, QStringLiteral("image"), std::nullopt});
    return models;
}
