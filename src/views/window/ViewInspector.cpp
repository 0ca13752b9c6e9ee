/*
 * Serves a JSON snapshot of the application's windows over a local socket to a client that
 * presents the secret. The static starter reads the environment, creates the inspector and
 * listens; each connection then goes through answer(), which waits for a full line, compares it
 * and replies at most once before disconnecting.
 */
#include "views/window/ViewInspector.h"

#include "core/SecretsMatch.h"
#include "views/window/OvriDesktopApp.h"
#include "views/window/ViewTreeSnapshot.h"

#include <QJsonDocument>
#include <QLocalSocket>

namespace {
constexpr qint64 longestSecretLine = 1024;
}

void ViewInspector::startIfRequested(OvriDesktopApp &app)
{
    const QString socketPath = qEnvironmentVariable(socketVariable);
    const QByteArray secret = qgetenv(secretVariable);
    qunsetenv(socketVariable);
    qunsetenv(secretVariable);
    if (socketPath.isEmpty() || secret.isEmpty())
        return;
    // The application object is the parent and so owns the inspector; only a failed listen deletes
    // it here.
    auto *inspector = new ViewInspector(app, secret);
    if (!inspector->m_server.listen(socketPath)) {
        qWarning("Ovri: cannot open the view inspector at %s: %s", qPrintable(socketPath),
                 qPrintable(inspector->m_server.errorString()));
        delete inspector;
    }
}

ViewInspector::ViewInspector(OvriDesktopApp &app, QByteArray secret)
    : QObject(&app), m_app(app), m_secret(std::move(secret))
{
    // Socket options take effect at listen(), so they must be set before the starter calls it.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
            // Bytes that arrived before readyRead was connected raise no new signal, so the client
            // is tried once straight away.
            answer(client);
        }
    });
}

void ViewInspector::answer(QLocalSocket *client)
{
    if (!client->canReadLine()) {
        // An unfinished line waits for the next readyRead, but more than 1024 bytes without a line
        // end drop the connection, which bounds the buffering.
        if (client->bytesAvailable() > longestSecretLine)
            client->abort();
        return;
    }
    // Only the line feed is cut off; a carriage return before it would count as part of the
    // secret.
    const QByteArray line = client->readLine(longestSecretLine).chopped(1);
    if (secretsMatch(line, m_secret))
        client->write(QJsonDocument(viewTreeSnapshot(m_app.windows())).toJson(QJsonDocument::Compact));
    client->disconnectFromServer();
}
