#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class LocalAPIServer;
class LocalAPIServerStore;

// What the local API server's settings page shows and does: the status line, the port field and its rules,
// the copy buttons' feedback, and the switches and key, which go straight to the server's settings store.
class LocalAPIServerSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool requireAPIKey READ requireAPIKey WRITE setRequireAPIKey NOTIFY requireAPIKeyChanged)
    Q_PROPERTY(QString apiKey READ apiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(QString maskedAPIKey READ maskedAPIKey NOTIFY apiKeyChanged)
    Q_PROPERTY(QString baseURL READ baseURL NOTIFY baseURLChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    // The status line shows in the secondary text colour only while the server is on and running.
    Q_PROPERTY(bool statusIsHealthy READ statusIsHealthy NOTIFY statusChanged)
    Q_PROPERTY(QStringList recentRequests READ recentRequests NOTIFY recentRequestsChanged)
    Q_PROPERTY(QString portText READ portText WRITE setPortText NOTIFY portTextChanged)
    // "url" or "key" while that row's copy feedback shows, else empty.
    Q_PROPERTY(QString copiedField READ copiedField NOTIFY copiedFieldChanged)

public:
    static constexpr int copyFeedbackMs = 1500;

    // On the application's store and server.
    explicit LocalAPIServerSettingsModel(QObject *parent = nullptr);
    LocalAPIServerSettingsModel(LocalAPIServerStore &store, LocalAPIServer &server, QObject *parent = nullptr);

    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool requireAPIKey() const;
    void setRequireAPIKey(bool require);
    QString apiKey() const;
    QString maskedAPIKey() const;
    QString baseURL() const;
    QString statusText() const;
    bool statusIsHealthy() const;
    QStringList recentRequests() const;
    const QString &portText() const { return m_portText; }
    void setPortText(const QString &text);
    const QString &copiedField() const { return m_copiedField; }

    // Saves the typed port when it is a whole number from 1 to 65535 (a sign and leading zeros allowed);
    // otherwise shows the stored port again and saves nothing.
    Q_INVOKABLE void applyPort();
    // Puts the base address ("url") or the key ("key") on the clipboard and shows that row's checkmark.
    Q_INVOKABLE void copy(const QString &field);
    // Replaces the key at once; clients must present the new one from their next request.
    Q_INVOKABLE void regenerateKey();

signals:
    void isEnabledChanged();
    void requireAPIKeyChanged();
    void apiKeyChanged();
    void baseURLChanged();
    void statusChanged();
    void recentRequestsChanged();
    void portTextChanged();
    void copiedFieldChanged();

private:
    void reloadPortText();
    void setCopiedField(const QString &field);

    LocalAPIServerStore &m_store;
    LocalAPIServer &m_server;
    QString m_portText;
    QString m_copiedField;
};
