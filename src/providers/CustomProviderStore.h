#pragma once

#include "core/APIModel.h"
#include "core/StoredList.h"
#include "providers/CustomProviderConfig.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

class CredentialStore;
class ProviderLogoStore;
class UserDefaults;

// The user's custom provider connections, kept in the settings under "tavo_custom_providers"; each
// connection's key lives in the credential store (customProviderKeyAccount), its logo in the logo store.
// Main thread only.
class CustomProviderStore : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("tavo_custom_providers");

    // The one store of the process; loads when first used.
    static CustomProviderStore &shared();

    // A store on the given settings, keys and logos, loaded at once; `dataFolder` receives a copy of a
    // stored list that cannot be read before anything replaces it.
    CustomProviderStore(UserDefaults &defaults, CredentialStore &credentials, ProviderLogoStore &logos,
                        const QString &dataFolder, QObject *parent = nullptr);

    const QList<CustomProviderConfig> &configs() const { return m_configs; }

    // Stores the trimmed key when it is not blank, then inserts or replaces the connection (keeping its
    // place) and writes the list. A failing key store throws CredentialStoreError and changes nothing.
    void save(const CustomProviderConfig &config, const QString &apiKey);

    // Removes the connection with its logo file and its key, and writes the list.
    void remove(const QUuid &id);

    // The first connection whose trimmed model ids contain exactly this id.
    std::optional<CustomProviderConfig> config(const QString &owningModelId) const;

    // Sets or clears the connection's logo file name (files are the logo store's business).
    void setCustomLogo(const std::optional<QString> &fileName, const QUuid &id);

    // One "text" entry per trimmed model id of every connection, in list order.
    QList<APIModel> syntheticModels() const;

    // Blocks until the list handed to the background writer has reached the settings.
    void waitForWrites() { m_list.waitForWrites(); }

    // Where an unreadable stored list was copied; nothing when the list read fine.
    const std::optional<QString> &recoveredCopyPath() const { return m_list.keptAsidePath(); }

signals:
    void configsChanged();

private:
    void assign(QList<CustomProviderConfig> configs);
    void persist();

    UserDefaults &m_defaults;
    CredentialStore &m_credentials;
    ProviderLogoStore &m_logos;
    StoredList m_list;
    QList<CustomProviderConfig> m_configs;
};
