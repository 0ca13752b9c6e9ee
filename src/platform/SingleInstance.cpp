#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
const QByteArray activateMessage = "activate\n";
constexpr int connectTimeoutMs = 1000;

// The user's runtime folder (XDG_RUNTIME_DIR, which Qt checks is private) with a folder of our own.
QString runtimeFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + "/Ovri";
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}
} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPath(key))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath(const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return runtimeFolder() + "/instance-" + QString::fromLatin1(digest);
}

bool SingleInstance::claim()
{
    // Two launches at the same moment take turns, so exactly one of them ends up listening.
    QLockFile lock(m_socketPath + ".lock");
    lock.tryLock(5000);
    if (handOver())
        return false;
    return listen();
}

bool SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(activateMessage);
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    // Nobody answered: a socket file left here belongs to an instance that has ended.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(m_socketPath),
                 qPrintable(m_server->errorString()));
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            auto readRequests = [this, peer] {
                while (peer->canReadLine())
                    if (peer->readLine() == activateMessage)
                        emit activationRequested();
            };
            connect(peer, &QLocalSocket::readyRead, this, readRequests);
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            readRequests();
        }
    });
    return true;
}
