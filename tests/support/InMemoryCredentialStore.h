#pragma once

#include "platform/CredentialStore.h"

#include <QHash>
#include <mutex>

// A credential store kept in memory, for tests. It can be told to refuse changes, as a keyring that is
// locked or gone would.
class InMemoryCredentialStore : public CredentialStore {
public:
    std::optional<QString> read(const QString &account) override;
    void write(const QString &account, const QString &secret) override;
    void remove(const QString &account) override;

    // While set, write() and remove() throw a CredentialStoreError and change nothing.
    void setRefusesChanges(bool refuses);
    QHash<QString, QString> items() const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_items;
    bool m_refusesChanges = false;
};
