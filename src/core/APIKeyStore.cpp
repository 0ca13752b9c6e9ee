#include "core/APIKeyStore.h"

#include "core/APIKeyChanges.h"

#include <QJsonArray>
#include <QJsonDocument>

QString APIKeyStore::legacyDefaultsKey(const QString &account)
{
    return QStringLiteral("api_key_") + account;
}

std::optional<QString> APIKeyStore::loadAPIKey(const QString &account, UserDefaults &defaults,
                                               CredentialStore &store)
{
    return loadMovingFromDefaults(account, legacyDefaultsKey(account), defaults, store);
}

std::optional<QString> APIKeyStore::loadMovingFromDefaults(const QString &account, const QString &legacyKey,
                                                           UserDefaults &defaults, CredentialStore &store)
{
    if (auto stored = store.read(account); stored && !stored->isEmpty()) {
        // The keyring's key is the one in use: a copy an older version left in the clear goes.
        if (defaults.contains(legacyKey))
            defaults.remove(legacyKey);
        return stored;
    }

    // Read as text, never through value(), which keeps a copy of a value that does not decode: a key left in
    // the clear is never copied anywhere.
    const QString legacy =
        QJsonDocument::fromJson('[' + defaults.data(legacyKey) + ']').array().at(0).toString();
    if (legacy.isEmpty())
        return std::nullopt;
    try {
        store.write(account, legacy);
        defaults.remove(legacyKey);
    } catch (const CredentialStoreError &) {
        // The value stays where it is; the next read tries the move again.
    }
    return legacy;
}

void APIKeyStore::saveAPIKey(const QString &key, const QString &account, UserDefaults &defaults,
                             CredentialStore &store)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        store.remove(account);
    else
        store.write(account, trimmed);
    // A key saved or deleted now must never come back through the move of an older value.
    defaults.remove(legacyDefaultsKey(account));
    emit APIKeyChanges::shared().keyChanged(account);
}
