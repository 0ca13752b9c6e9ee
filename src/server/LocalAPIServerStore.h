#pragma once

#include <QObject>
#include <QString>
#include <optional>

class CredentialStore;
class LocalAPIServer;
class UserDefaults;

// The local API server's four settings: whether it runs, its port, whether clients must present its key,
// and the key (kept in the credential store). Turning the switch or changing the port restarts the server at
// once; a change of the key or of its requirement applies from the next request. Writing the value a
// property already holds does nothing at all. Main thread only.
class LocalAPIServerStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(bool requireAPIKey READ requireAPIKey WRITE setRequireAPIKey NOTIFY requireAPIKeyChanged)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setAPIKey NOTIFY apiKeyChanged)
    Q_PROPERTY(QString baseURL READ baseURL NOTIFY portChanged)
public:
    static inline const QString enabledKey = QStringLiteral("ovri_local_api_server_enabled");
    static inline const QString portKey = QStringLiteral("ovri_local_api_server_port");
    static inline const QString requireKeyKey = QStringLiteral("ovri_local_api_server_require_key");
    // The credential-store account of the key, and the settings key older versions kept it under.
    static inline const QString keyAccount = QStringLiteral("ovri_local_api_server_key");
    static constexpr int defaultPort = 1234;

    // The application's store, on the shared settings, keys and server; created on first use.
    static LocalAPIServerStore &shared();
    // Loads the stored values; never starts the server. The key is read (or made and saved, when none is
    // stored) the first time it is needed, so a launch with the server off never touches the keyring, whose
    // first write may wait for the user to answer a prompt.
    LocalAPIServerStore(UserDefaults &defaults, CredentialStore &credentials, LocalAPIServer &server,
                        QObject *parent = nullptr);

    // "ovri-local-" followed by 24 characters drawn uniformly from a–z, A–Z and 0–9 with the system's
    // secure random source.
    static QString generateKey();

    bool isEnabled() const { return m_isEnabled; }
    int port() const { return m_port; }
    bool requireAPIKey() const { return m_requireAPIKey; }
    const QString &apiKey() const;
    // http://127.0.0.1:<port>/v1
    QString baseURL() const;

    void setEnabled(bool enabled);
    void setPort(int port);
    void setRequireAPIKey(bool require);
    // Saves the key; a failure to save leaves the key in use for this run and is written to the console.
    void setAPIKey(const QString &key);

    // Stops the server and starts it on the stored port when the switch is on (the launch step).
    void applyToServer();

signals:
    void isEnabledChanged();
    void portChanged();
    void requireAPIKeyChanged();
    void apiKeyChanged();

private:
    void saveKey() const;

    UserDefaults &m_defaults;
    CredentialStore &m_credentials;
    LocalAPIServer &m_server;
    bool m_isEnabled = false;
    int m_port = defaultPort;
    bool m_requireAPIKey = true;
    mutable std::optional<QString> m_apiKey; // nothing until first needed
};
