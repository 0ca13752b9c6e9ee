#include "app/LegacyDefaultsMigrator.h"

#include "core/APIKeyStore.h"

#include <memory>

const QStringList LegacyDefaultsMigrator::legacyDomainNames{QStringLiteral("Ovri-desktop"),
                                                            QStringLiteral("TavoChat")};
const QString LegacyDefaultsMigrator::doneKey = QStringLiteral("legacy_defaults_migration_done_v1");

namespace {
const QString conversationsKey = QStringLiteral("tavo_conversations");
const QString legacyKeyPrefix = APIKeyStore::legacyDefaultsKey(QString());

std::optional<QByteArray> storedJson(const UserDefaults &domain, const QString &key)
{
    if (!domain.contains(key))
        return std::nullopt;
    return domain.data(key);
}

// The first older domain that holds conversations.
std::unique_ptr<UserDefaults> chooseSourceDomain()
{
    for (const QString &name : LegacyDefaultsMigrator::legacyDomainNames) {
        auto domain = UserDefaults::olderDomain(name);
        if (domain && !LegacyDefaultsMigrator::jsonArrayIsEmptyOrMissing(storedJson(*domain, conversationsKey)))
            return domain;
    }
    return nullptr;
}

// An older key in the clear goes straight to the credential store when it has nothing for the account yet
// (a key there already is the user's current one). Returns false when the value must be copied as it is.
bool movedToCredentialStore(const QString &key, const UserDefaults &source, CredentialStore &store)
{
    if (!key.startsWith(legacyKeyPrefix))
        return false;
    const QString secret = source.value(key).toString();
    if (secret.isEmpty())
        return false;
    const QString account = key.mid(legacyKeyPrefix.size());
    if (const auto current = store.read(account); current && !current->isEmpty())
        return true;
    try {
        store.write(account, secret);
        return true;
    } catch (const CredentialStoreError &) {
        return false;
    }
}
} // namespace

bool LegacyDefaultsMigrator::jsonArrayIsEmptyOrMissing(const std::optional<QByteArray> &stored)
{
    if (!stored)
        return true;
    // An empty array is "[" and "]" with nothing but JSON whitespace around them; every other text is a
    // non-empty array, another value or no JSON at all. Scanning for that spares parsing a whole chat list.
    const auto isJsonSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    QByteArray meaningful;
    for (const char c : *stored) {
        if (!isJsonSpace(c) && (meaningful += c).size() > 2)
            return false; // stops at the third character that is not whitespace
    }
    return meaningful == "[]";
}

void LegacyDefaultsMigrator::migrateIfNeeded(UserDefaults &defaults, CredentialStore &store)
{
    if (defaults.value(doneKey).toBool())
        return;

    if (jsonArrayIsEmptyOrMissing(storedJson(defaults, conversationsKey))) {
        if (const auto source = chooseSourceDomain()) {
            for (const QString &key : source->keys()) {
                const QByteArray value = source->data(key);
                const auto own = storedJson(defaults, key);
                const bool replacesEmptyList =
                    own && jsonArrayIsEmptyOrMissing(own) && !jsonArrayIsEmptyOrMissing(value);
                if ((!own && !movedToCredentialStore(key, *source, store)) || replacesEmptyList)
                    defaults.setData(key, value);
            }
        }
    }
    defaults.setValue(doneKey, true);
}
