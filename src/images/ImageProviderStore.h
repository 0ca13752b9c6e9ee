#pragma once

#include "core/APIModel.h"
#include "core/StoredList.h"
#include "images/ImageProviderConfig.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

class CredentialStore;
class UserDefaults;

// The user's image connections, kept in the settings under "ovri_image_providers"; each connection's key
// lives in the credential store (imageProviderKeyAccount). The stored list is read record by record: a
// record that does not decode is left out and the stored value is kept aside before anything replaces it.
// Main thread only.
class ImageProviderStore : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("ovri_image_providers");

    // The one store of the process; loads when first used.
    static ImageProviderStore &shared();

    // A store on the given settings and keys, loaded at once; `dataFolder` receives a copy of a stored
    // list that does not decode whole.
    ImageProviderStore(UserDefaults &defaults, CredentialStore &credentials, const QString &dataFolder,
                       QObject *parent = nullptr);

    // In stored order: the order of first saving.
    const QList<ImageProviderConfig> &configs() const { return m_configs; }
    // By creation time, earliest first; equal times keep their stored order.
    QList<ImageProviderConfig> sortedConfigs() const;

    // Stores the trimmed key when it is not blank, then inserts or replaces the connection (keeping its
    // place) and writes the list. A failing key store throws CredentialStoreError and changes nothing.
    void save(const ImageProviderConfig &config, const QString &apiKey);

    // Removes the connection and its key (also one an older installation left in the settings), and
    // writes the list.
    void remove(const QUuid &id);

    // The first connection whose trimmed model ids contain exactly this id.
    std::optional<ImageProviderConfig> config(const QString &owningModelId) const;

    // Whether a key is stored for the connection.
    bool hasKey(const QUuid &id) const;

    // One "image" entry per trimmed model id of every connection, in list order.
    QList<APIModel> syntheticModels() const;

    // Blocks until the list handed to the background writer has reached the settings.
    void waitForWrites() { m_list.waitForWrites(); }

    // Where a stored list that did not decode whole was copied; nothing when it read fine.
    const std::optional<QString> &recoveredCopyPath() const { return m_list.keptAsidePath(); }

signals:
    void configsChanged();

private:
    void assign(QList<ImageProviderConfig> configs);

    UserDefaults &m_defaults;
    CredentialStore &m_credentials;
    StoredList m_list;
    QList<ImageProviderConfig> m_configs;
};
