#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUuid>
#include <optional>

// Which provider a model belongs to, for switching providers off and grouping models: the Tavo service
// or one custom provider connection. Local models have no provider key.
class ModelProviderKey {
public:
    static ModelProviderKey tavo() { return ModelProviderKey(std::nullopt); }
    static ModelProviderKey custom(const QUuid &connectionId) { return ModelProviderKey(connectionId); }

    bool isTavo() const { return !m_connectionId; }
    // The connection of a custom key; nothing for the Tavo service.
    const std::optional<QUuid> &connectionId() const { return m_connectionId; }

    // "tavo", or "custom:" followed by the connection's upper-case UUID.
    QString storedID() const;

    bool operator==(const ModelProviderKey &) const = default;

private:
    explicit ModelProviderKey(std::optional<QUuid> connectionId) : m_connectionId(connectionId) {}
    std::optional<QUuid> m_connectionId; // absent for the Tavo service
};

inline size_t qHash(const ModelProviderKey &key, size_t seed = 0) noexcept
{
    return qHash(key.storedID(), seed);
}
