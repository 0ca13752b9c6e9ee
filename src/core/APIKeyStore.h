#pragma once

#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"

#include <QString>
#include <optional>

// API keys and pasted tokens by account name, kept only in the credential store. Older installations kept
// keys in the settings as "api_key_<account>"; such a value moves into the credential store the first time
// its account is read.
namespace APIKeyStore {

// The settings key under which older installations kept the account's key.
QString legacyDefaultsKey(const QString &account);

// The account's key as stored, or nothing (an empty value counts as none; a store that cannot be read
// too). Moves a value left under legacyDefaultsKey into the credential store.
std::optional<QString> loadAPIKey(const QString &account, UserDefaults &defaults = UserDefaults::shared(),
                                  CredentialStore &store = CredentialStore::shared());

// The move of loadAPIKey for a secret that older builds kept in the settings under `legacyKey`: when the
// credential store has nothing for the account, a non-empty text under `legacyKey` is stored there and, once
// stored, removed from the settings. When it has the account's key, whatever `legacyKey` holds is removed.
std::optional<QString> loadMovingFromDefaults(const QString &account, const QString &legacyKey,
                                              UserDefaults &defaults = UserDefaults::shared(),
                                              CredentialStore &store = CredentialStore::shared());

// Stores the key trimmed of surrounding white space; an empty result deletes the account's key. Throws the
// credential store's CredentialStoreError, and then nothing has changed.
void saveAPIKey(const QString &key, const QString &account, UserDefaults &defaults = UserDefaults::shared(),
                CredentialStore &store = CredentialStore::shared());

} // namespace APIKeyStore
