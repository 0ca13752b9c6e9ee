#include "platform/CredentialStore.h"

#include "platform/SecretServiceCredentialStore.h"

#include <atomic>

const QString CredentialStore::serviceName = QStringLiteral("Ovri");

namespace {
std::atomic<CredentialStore *> replacement{nullptr};
}

CredentialStore &CredentialStore::shared()
{
    if (CredentialStore *store = replacement.load())
        return *store;
    static auto *const secretService = new SecretServiceCredentialStore; // never destroyed
    return *secretService;
}

void CredentialStore::setShared(CredentialStore *store)
{
    replacement.store(store);
}
