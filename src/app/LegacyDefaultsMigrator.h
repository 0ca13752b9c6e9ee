#pragma once

#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// Brings the settings of an earlier build's application name over, once per installation: when this
// application holds no conversations yet and an older domain does, every setting of that domain that is
// missing here (or is an empty list here) is copied. Older domains are only read.
namespace LegacyDefaultsMigrator {

// The older domains, searched in this order.
extern const QStringList legacyDomainNames;
// Set once the migration has run, whatever it found.
extern const QString doneKey;

// Never fails. Keys that older builds kept in the settings ("api_key_<account>") go to the credential store
// instead of being copied in the clear; they are copied only when the credential store cannot take them,
// and then move there on their first read.
void migrateIfNeeded(UserDefaults &defaults = UserDefaults::shared(),
                     CredentialStore &store = CredentialStore::shared());

// True when the stored JSON text is absent or an empty JSON array; false for anything else (a non-empty
// array, text that is not JSON, JSON that is not an array).
bool jsonArrayIsEmptyOrMissing(const std::optional<QByteArray> &storedJson);

} // namespace LegacyDefaultsMigrator
