/*
 * Connects the local API server's settings page to the settings store and the running server. The
 * switches, key and addresses are read from and written to the store directly, and signals from
 * the store and server are passed on as this class's own so that QML reads again. Only the port
 * text and the copy feedback are kept here: typed text stays a draft until applyPort() checks it
 * and hands it to the store.
 */
#include "views/server/LocalAPIServerSettingsModel.h"

#include "server/LocalAPIServer.h"
#include "server/LocalAPIServerStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>

LocalAPIServerSettingsModel::LocalAPIServerSettingsModel(QObject *parent)
    : LocalAPIServerSettingsModel(LocalAPIServerStore::shared(), LocalAPIServer::shared(), parent)
{
}

// The port field starts with the stored port. Later port changes are not connected to it and
// update only the base address and the status line.
LocalAPIServerSettingsModel::LocalAPIServerSettingsModel(LocalAPIServerStore &store, LocalAPIServer &server,
                                                         QObject *parent)
    : QObject(parent), m_store(store), m_server(server), m_portText(QString::number(store.port()))
{
    connect(&store, &LocalAPIServerStore::isEnabledChanged, this, &LocalAPIServerSettingsModel::isEnabledChanged);
    connect(&store, &LocalAPIServerStore::isEnabledChanged, this, &LocalAPIServerSettingsModel::statusChanged);
    connect(&store, &LocalAPIServerStore::requireAPIKeyChanged, this, &LocalAPIServerSettingsModel::requireAPIKeyChanged);
    connect(&store, &LocalAPIServerStore::apiKeyChanged, this, &LocalAPIServerSettingsModel::apiKeyChanged);
    connect(&store, &LocalAPIServerStore::portChanged, this, &LocalAPIServerSettingsModel::baseURLChanged);
    // The status line contains the port, so a new port changes it even if the server's state stays
    // the same.
    connect(&store, &LocalAPIServerStore::portChanged, this, &LocalAPIServerSettingsModel::statusChanged);
    connect(&server, &LocalAPIServer::isRunningChanged, this, &LocalAPIServerSettingsModel::statusChanged);
    connect(&server, &LocalAPIServer::lastErrorChanged, this, &LocalAPIServerSettingsModel::statusChanged);
    connect(&server, &LocalAPIServer::recentRequestsChanged, this, &LocalAPIServerSettingsModel::recentRequestsChanged);
}

bool LocalAPIServerSettingsModel::isEnabled() const
{
    return m_store.isEnabled();
}

void LocalAPIServerSettingsModel::setEnabled(bool enabled)
{
    m_store.setEnabled(enabled);
}

bool LocalAPIServerSettingsModel::requireAPIKey() const
{
    return m_store.requireAPIKey();
}

void LocalAPIServerSettingsModel::setRequireAPIKey(bool require)
{
    m_store.setRequireAPIKey(require);
}

QString LocalAPIServerSettingsModel::apiKey() const
{
    return m_store.apiKey();
}

QString LocalAPIServerSettingsModel::maskedAPIKey() const
{
    // One bullet for each UTF-16 unit of the key, so the mask has the key's length, and an empty
    // key gives an empty mask.
    return QString(m_store.apiKey().size(), QChar(0x2022));
}

QString LocalAPIServerSettingsModel::baseURL() const
{
    return m_store.baseURL();
}

QString LocalAPIServerSettingsModel::statusText() const
{
    // The first match wins: switched off hides any error, and an error comes before the running
    // state. "Starting…" remains for a server that is on, has no error and is not yet running.
    if (!m_store.isEnabled())
        return QStringLiteral("Off");
    if (!m_server.lastError().isEmpty())
        return QStringLiteral("Couldn't start: ") + m_server.lastError();
    if (m_server.isRunning())
        return QStringLiteral("Running on 127.0.0.1:%1").arg(m_store.port());
    return QStringLiteral("Starting…");
}

bool LocalAPIServerSettingsModel::statusIsHealthy() const
{
    return m_store.isEnabled() && m_server.isRunning();
}

QStringList LocalAPIServerSettingsModel::recentRequests() const
{
    return m_server.recentRequests();
}

void LocalAPIServerSettingsModel::setPortText(const QString &text)
{
    // Equal text sends no signal, which keeps a two-way binding from the field from going round in
    // circles.
    if (m_portText == text)
        return;
    m_portText = text;
    emit portTextChanged();
}

void LocalAPIServerSettingsModel::reloadPortText()
{
    setPortText(QString::number(m_store.port()));
}

void LocalAPIServerSettingsModel::applyPort()
{
    // Checked first because toLongLong() alone would also accept surrounding spaces. Being static,
    // the pattern is built once.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    bool readsAsNumber = false;
    // Text that fails the pattern, including an empty field, leaves readsAsNumber false, as does a
    // number too large for 64 bits.
    const qlonglong port = wholeNumber.match(m_portText).hasMatch() ? m_portText.toLongLong(&readsAsNumber) : 0;
    // "+08080" is read in base 10 and saved as 8080; "0", "-1" and "70000" fail the range and
    // bring back the stored port. The range check also makes the cast to int lossless.
    if (readsAsNumber && port >= 1 && port <= 65535)
        m_store.setPort(int(port));
    else
        reloadPortText();
}

void LocalAPIServerSettingsModel::copy(const QString &field)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Any field other than "key" copies the base address.
    clipboard->setText(field == u"key" ? m_store.apiKey() : m_store.baseURL());
    setCopiedField(field);
    // Each copy ends its own feedback; a later copy of another row keeps its own.
    QTimer::singleShot(copyFeedbackMs, this, [this, field] {
        // If "url" is copied and "key" one second later, the first timer fires half a second after
        // that, finds "key" and leaves it alone. With this as the timer's context, the call is
        // dropped if the model is destroyed first.
        if (m_copiedField == field)
            setCopiedField(QString());
    });
}

void LocalAPIServerSettingsModel::regenerateKey()
{
    // The new key reaches the page through the store's apiKeyChanged signal, which updates the
    // plain and the masked text alike.
    m_store.setAPIKey(LocalAPIServerStore::generateKey());
}

void LocalAPIServerSettingsModel::setCopiedField(const QString &field)
{
    if (m_copiedField == field)
        return;
    m_copiedField = field;
    emit copiedFieldChanged();
}
