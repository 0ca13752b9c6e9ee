#include "app/LegacyDefaultsMigrator.h"

#include "core/APIKeyStore.h"
#include "core/ConversationFiles.h"
#include "platform/AppPaths.h"

#include <algorithm>
#include <memory>

const QString LegacyDefaultsMigrator::doneKey = QStringLiteral("legacy_defaults_migration_done_v1");
const QString LegacyDefaultsMigrator::keysLeftBehindKey = QStringLiteral("legacy_keys_left_behind_in");

namespace {
const QString conversationsKey = QStringLiteral("tavo_conversations");
const QString legacyKeyPrefix = APIKeyStore::legacyDefaultsKey(QString());

std::optional<QByteArray> storedJson(const UserDefaults &domain, const QString &key)
{
    if (!domain.contains(key))
        return std::nullopt;
    return domain.data(key);
}

bool isKeyEntry(const QString &key)
{
    return key.startsWith(legacyKeyPrefix);
}

// A key entry that holds a secret (anything else under that name is no key and is left alone).
bool holdsSecret(const UserDefaults &domain, const QString &key)
{
    return isKeyEntry(key) && !domain.value(key).toString().isEmpty();
}

bool holdsSecrets(const UserDefaults &domain)
{
    const QStringList keys = domain.keys();
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return holdsSecret(domain, key); });
}

// The name of the first older domain that holds conversations.
std::optional<QString> chooseSourceDomain()
{
    for (const QString &name : AppPaths::olderNames()) {
        const auto domain = UserDefaults::olderDomain(name);
        if (domain && !LegacyDefaultsMigrator::jsonArrayIsEmptyOrMissing(storedJson(*domain, conversationsKey)))
            return name;
    }
    return std::nullopt;
}

// Every setting but the keys, without overwriting anything the user has here.
void copySettings(const UserDefaults &source, UserDefaults &defaults)
{
    for (const QString &key : source.keys()) {
        if (isKeyEntry(key))
            continue;
        const QByteArray value = source.data(key);
        const auto own = storedJson(defaults, key);
        const bool replacesEmptyList = own && LegacyDefaultsMigrator::jsonArrayIsEmptyOrMissing(own)
                                       && !LegacyDefaultsMigrator::jsonArrayIsEmptyOrMissing(value);
        if (!own || replacesEmptyList)
            defaults.setData(key, value);
    }
}

// An older key goes to the credential store when it has nothing for the account yet; a key there already is
// the user's current one, which the older value must not replace. True when the older value is no longer
// needed.
bool movedToCredentialStore(const QString &key, const UserDefaults &source, CredentialStore &store)
{
    const QString account = key.mid(legacyKeyPrefix.size());
    if (const auto current = store.read(account); current && !current->isEmpty())
        return true;
    try {
        store.write(account, source.value(key).toString());
        return true;
    } catch (const CredentialStoreError &) {
        return false;
    }
}

// Moves the keys the named older domain keeps in the clear and removes each moved one from it; forgets the
// domain once none is left.
void moveKeysLeftBehind(UserDefaults &defaults, CredentialStore &store)
{
    const QString name = defaults.value(LegacyDefaultsMigrator::keysLeftBehindKey).toString();
    if (name.isEmpty())
        return;
    const auto older = UserDefaults::olderDomain(name, UserDefaults::Access::ReadWrite);
    if (older) {
        for (const QString &key : older->keys())
            if (holdsSecret(*older, key) && movedToCredentialStore(key, *older, store))
                older->remove(key);
        if (!older->flush() || holdsSecrets(*older))
            return;
    }
    defaults.remove(LegacyDefaultsMigrator::keysLeftBehindKey);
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
    if (!defaults.value(doneKey).toBool()) {
        // Chats here, in either stored form, or a list that cannot be read (which may be chats): nothing is copied.
        const bool holdsChats = !jsonArrayIsEmptyOrMissing(storedJson(defaults, conversationsKey))
                                || ConversationFiles::holdsFiles(defaults, conversationsKey);
        if (!holdsChats) {
            if (const auto sourceName = chooseSourceDomain()) {
                const auto source = UserDefaults::olderDomain(*sourceName);
                copySettings(*source, defaults);
                if (holdsSecrets(*source))
                    defaults.setValue(keysLeftBehindKey, *sourceName);
            }
        }
        defaults.setValue(doneKey, true);
    }
    moveKeysLeftBehind(defaults, store);
}

std::optional<QString> LegacyDefaultsMigrator::keysLeftBehindIn(const UserDefaults &defaults)
{
    const QString name = defaults.value(keysLeftBehindKey).toString();
    const auto older = name.isEmpty() ? nullptr : UserDefaults::olderDomain(name);
    if (!older)
        return std::nullopt;
    return older->folder();
}
