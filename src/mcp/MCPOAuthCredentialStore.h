#pragma once

#include "mcp/MCPOAuth.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What a finished sign-in produced for one OAuth service, kept in the credential store under
// "mcp_oauth_<token account>": the client credentials and the tokens. Older builds kept the same JSON in the
// settings under that key; it moves into the credential store the first time it is read. Main thread only.
namespace MCPOAuthCredentialStore {

struct Record {
    MCPOAuth::ClientCredentials credentials;
    MCPOAuth::Tokens tokens;

    bool operator==(const Record &) const = default;
};

QString storageAccount(const QString &tokenAccount);

// The stored form; the expiry as seconds since 1 January 2001 UTC.
QByteArray encode(const Record &record);
std::optional<Record> decode(const QByteArray &json);

// The account's record; nothing when none is stored or it does not decode.
std::optional<Record> record(const QString &tokenAccount, UserDefaults &defaults = UserDefaults::shared(),
                             CredentialStore &store = CredentialStore::shared());
// Stores the record in place of any earlier one. A credential store that refuses is not reported: the
// connection goes on, and the record is missing at the next launch.
void save(const MCPOAuth::ClientCredentials &credentials, const MCPOAuth::Tokens &tokens, const QString &tokenAccount,
          UserDefaults &defaults = UserDefaults::shared(), CredentialStore &store = CredentialStore::shared());
// Deletes the account's record wherever it is. Throws CredentialStoreError when the store refuses.
void removeRecord(const QString &tokenAccount, UserDefaults &defaults = UserDefaults::shared(),
                  CredentialStore &store = CredentialStore::shared());

} // namespace MCPOAuthCredentialStore
