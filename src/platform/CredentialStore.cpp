#include "platform/CredentialStore.h"

#include "platform/SecretServiceCredentialStore.h"

#include <atomic>

const QString CredentialStore::serviceName = QStringLiteral("Ovri");

namespace {

std::atomic<CredentialStore *> replacement{nullptr};

CredentialStore &current()
{
    if (CredentialStore *store = replacement.load())
        return *store;
    static auto *const secretService = new SecretServiceCredentialStore; // never destroyed
    return *secretService;
}

// What shared() hands out: every call goes to the store in place at the time of the call, so a
// long-lived holder of the shared store never keeps one that was replaced and has ended.
class CurrentCredentialStore final : public CredentialStore {
public:
    std::optional<QString> read(const QString &account) override { return current().read(account); }
    void write(const QString &account, const QString &secret) override { current().write(account, secret); }
    void remove(const QString &account) override { current().remove(account); }
};

} // namespace

CredentialStore &CredentialStore::shared()
{
    static auto *const forwarding = new CurrentCredentialStore; // never destroyed
    return *forwarding;
}

CredentialStore *CredentialStore::setShared(CredentialStore *store)
{
    return replacement.exchange(store);
}
