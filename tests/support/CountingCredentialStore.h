/*
 * Wraps a store held by reference, so a test can check how often its secrets are fetched.
 */
#pragma once

#include "platform/CredentialStore.h"

// Passes everything on to another credential store and counts the reads.
class CountingCredentialStore : public CredentialStore {
public:
    explicit CountingCredentialStore(CredentialStore &inner) : m_inner(inner) {}

    std::optional<QString> read(const QString &account) override
    {
        // Counted before the call, so a read that throws counts too.
        ++reads;
        return m_inner.read(account);
    }
    void write(const QString &account, const QString &secret) override { m_inner.write(account, secret); }
    void remove(const QString &account) override { m_inner.remove(account); }

    int reads = 0;

private:
    // Not owned: must outlive this object.
    CredentialStore &m_inner;
};
