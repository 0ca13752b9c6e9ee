#pragma once

#include "platform/CredentialStore.h"

#include <mutex>

// The credential store on the Secret Service (GNOME Keyring, KWallet) through libsecret. Items carry the
// attributes "service" and "account" and go to the default collection. With no Secret Service reachable,
// writes fail with a clear error: a secret is never kept anywhere else.
class SecretServiceCredentialStore : public CredentialStore {
public:
    std::optional<QString> read(const QString &account) override;
    void write(const QString &account, const QString &secret) override;
    void remove(const QString &account) override;

private:
    std::mutex m_mutex;
};
