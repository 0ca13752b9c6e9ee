#pragma once

#include "core/UserFacingError.h"

#include <QString>
#include <optional>

// A failed save or removal of a secret; the text says what went wrong and what the user can do.
class CredentialStoreError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

// Keys and tokens by account name, one item per account, all under one service name for the whole
// application. Synchronous; safe to call from any thread.
class CredentialStore {
public:
    // The service name every item of the application is stored under.
    static const QString serviceName;

    virtual ~CredentialStore() = default;

    // The secret stored for `account`; nothing when there is none or the store cannot be read.
    virtual std::optional<QString> read(const QString &account) = 0;
    // Adds the account's item or replaces its secret. Throws CredentialStoreError; then nothing changed.
    virtual void write(const QString &account, const QString &secret) = 0;
    // Deletes the account's item; a missing item is fine. Throws CredentialStoreError on failure.
    virtual void remove(const QString &account) = 0;

    // The process-wide store: the desktop's Secret Service unless replaced (tests put an in-memory one here).
    // It stays valid for the whole process and always acts on the store in place when it is called.
    static CredentialStore &shared();
    // Makes `store` the one the shared store acts on (it must outlive its use); nullptr brings back the
    // Secret Service. Returns the replacement it ends (nullptr for the Secret Service).
    static CredentialStore *setShared(CredentialStore *store);
};
