/*
 * Holds the server's settings in memory and carries each change to storage, to listeners and,
 * where needed, to the running server. The setters share one order: return on an equal value,
 * change the member, store it, emit the signal, then restart if the setting calls for it. The key
 * differs in being loaded lazily through apiKey().
 */
#include "server/LocalAPIServerStore.h"

#include "core/APIKeyStore.h"
#include "core/PersistedSwitch.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"
#include "server/LocalAPIServer.h"

#include <QRandomGenerator>
#include <QTextStream>
#include <limits>

LocalAPIServerStore &LocalAPIServerStore::shared()
{
    // Never deleted, so it takes no part in the destruction of statics at exit.
    static auto *store =
        new LocalAPIServerStore(UserDefaults::shared(), CredentialStore::shared(), LocalAPIServer::shared());
    return *store;
}

LocalAPIServerStore::LocalAPIServerStore(UserDefaults &defaults, CredentialStore &credentials, LocalAPIServer &server,
                                         QObject *parent)
    : QObject(parent), m_defaults(defaults), m_credentials(credentials), m_server(server)
{
    m_isEnabled = PersistedSwitch::readStored(defaults.value(enabledKey), false);
    // A port that reads as 0, as a missing one does, becomes 1234; a stored 8080 stays.
    const int storedPort = defaults.value(portKey).toInt(0);
    m_port = storedPort == 0 ? defaultPort : storedPort;
    m_requireAPIKey = PersistedSwitch::readStored(defaults.value(requireKeyKey), true);
}

// The reference points into m_apiKey, so its text changes when setAPIKey() assigns a new key.
const QString &LocalAPIServerStore::apiKey() const
{
    if (!m_apiKey) {
        // A key that older versions kept in the settings moves into the credential store.
        m_apiKey = APIKeyStore::loadMovingFromDefaults(keyAccount, keyAccount, m_defaults, m_credentials);
        if (!m_apiKey) {
            // Assigned before saving, because saveKey() dereferences m_apiKey.
            m_apiKey = generateKey();
            saveKey();
        }
    }
    return *m_apiKey;
}

QString LocalAPIServerStore::generateKey()
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Draws at or above the largest multiple of the alphabet's size are drawn again, so every character is
    // equally likely.
    const quint64 size = quint64(alphabet.size());
    // With 62 characters the remainder is 15, so only the top 16 of the 2^64 possible draws are
    // rejected.
    const quint64 fairLimit = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % size;
    QString key = QStringLiteral("ovri-local-");
    // 11 is the length of the prefix; a rejected draw adds nothing and the loop goes round again.
    while (key.size() < 11 + 24) {
        const quint64 draw = QRandomGenerator::system()->generate64();
        if (draw < fairLimit)
            key += alphabet[qsizetype(draw % size)];
    }
    return key;
}

QString LocalAPIServerStore::baseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port);
}

void LocalAPIServerStore::setEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    m_defaults.setValue(enabledKey, enabled);
    emit isEnabledChanged();
    applyToServer();
}

void LocalAPIServerStore::setPort(int port)
{
    if (m_port == port)
        return;
    // Set before the signal, so a listener that reads baseURL() gets the new port.
    m_port = port;
    m_defaults.setValue(portKey, port);
    emit portChanged();
    applyToServer();
}

void LocalAPIServerStore::setRequireAPIKey(bool require)
{
    if (m_requireAPIKey == require)
        return;
    m_requireAPIKey = require;
    m_defaults.setValue(requireKeyKey, require);
    emit requireAPIKeyChanged();
}

void LocalAPIServerStore::setAPIKey(const QString &key)
{
    // Compares through apiKey(), so a first write loads or makes the stored key before replacing
    // it.
    if (apiKey() == key)
        return;
    m_apiKey = key;
    saveKey();
    emit apiKeyChanged();
}

void LocalAPIServerStore::applyToServer()
{
    // Stops in every case: a port changed while the switch is off just waits in m_port.
    m_server.stop();
    if (m_isEnabled)
        m_server.start(m_port);
}

void LocalAPIServerStore::saveKey() const
{
    // Only CredentialStoreError is absorbed; other exceptions reach the caller.
    try {
        APIKeyStore::saveAPIKey(*m_apiKey, keyAccount, m_defaults, m_credentials);
    } catch (const CredentialStoreError &error) {
        // The key still guards this run; the next launch makes a new one.
        QTextStream(stderr) << "The local API server's key could not be saved: " << error.text() << '\n';
    }
}
