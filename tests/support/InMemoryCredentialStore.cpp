/*
 * Keeps the secrets in a hash behind one mutex that every method holds throughout, so threads can
 * share a store and a refusal applies from the next change on.
 */
#include "support/InMemoryCredentialStore.h"

namespace {
const QString refusal = QStringLiteral("The test keyring refuses changes.");
}

std::optional<QString> InMemoryCredentialStore::read(const QString &account)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_items.constFind(account);
    // An unknown account gives nullopt, an empty stored secret an empty string.
    return it == m_items.cend() ? std::nullopt : std::optional<QString>(*it);
}

void InMemoryCredentialStore::write(const QString &account, const QString &secret)
{
    std::lock_guard lock(m_mutex);
    if (m_refusesChanges)
        throw CredentialStoreError(refusal);
    m_items.insert(account, secret);
}

void InMemoryCredentialStore::remove(const QString &account)
{
    std::lock_guard lock(m_mutex);
    if (m_refusesChanges)
        throw CredentialStoreError(refusal);
    m_items.remove(account);
}

void InMemoryCredentialStore::setRefusesChanges(bool refuses)
{
    std::lock_guard lock(m_mutex);
    m_refusesChanges = refuses;
}

QHash<QString, QString> InMemoryCredentialStore::items() const
{
    std::lock_guard lock(m_mutex);
    // Copied under the lock: a snapshot that later changes leave alone.
    return m_items;
}
