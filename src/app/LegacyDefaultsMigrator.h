#pragma once

#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// Brings the settings of an earlier build's application name over, once per installation: when this
// application holds no conversations yet and an older domain does (AppPaths::olderNames, searched in that
// order), every setting of that domain that is missing here (or is an empty list here) is copied. Older domains are only read, except for the keys they
// kept in the clear.
namespace LegacyDefaultsMigrator {

// Set once the settings have been copied (or found not to need it).
extern const QString doneKey;
// The name of the older domain that still keeps keys in the clear because the credential store could not
// take them; absent once every key has moved.
extern const QString keysLeftBehindKey;

// Never fails. Runs before anything reads the settings. Keys that older builds kept in the settings
// ("api_key_<account>") are never copied in the clear: each goes to the credential store and is then
// removed from the older domain. A key the credential store cannot take stays where it was, and later calls
// try the move again until every key has moved.
void migrateIfNeeded(UserDefaults &defaults = UserDefaults::shared(),
                     CredentialStore &store = CredentialStore::shared());

// The settings folder of the older installation that still keeps keys in the clear; nothing when none does.
std::optional<QString> keysLeftBehindIn(const UserDefaults &defaults);

// True when the stored JSON text is absent or an empty JSON array; false for anything else (a non-empty
// array, text that is not JSON, JSON that is not an array).
bool jsonArrayIsEmptyOrMissing(const std::optional<QByteArray> &storedJson);

} // namespace LegacyDefaultsMigrator
