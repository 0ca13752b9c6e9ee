#include "platform/SingleInstance.h"

#include "platform/PrivateTempFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray activateMessage = "activate\n";
constexpr int connectTimeoutMs = 1000;
constexpr int lockTimeoutMs = 10000;
constexpr qsizetype longestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

bool isOwnedByUser(const struct stat &info)
{
    return info.st_uid == ::getuid();
}

// XDG_RUNTIME_DIR when it is what the desktop promises: a real folder of this user that nobody else can
// enter. Empty otherwise.
QString usableRuntimeFolder()
{
    const QByteArray path = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!path.startsWith('/') || ::lstat(path.constData(), &info) != 0)
        return {};
    if (!S_ISDIR(info.st_mode) || !isOwnedByUser(info) || (info.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(path);
}

QString instanceFolder(QString &error)
{
    const QString runtime = usableRuntimeFolder();
    if (runtime.isEmpty())
        return PrivateTempFolder::folder(QStringLiteral("instance"), error);
    const QString folder = runtime + "/Ovri";
    return PrivateTempFolder::ensurePrivateFolder(folder, error) ? folder : QString();
}

bool isSocketOfUser(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) && isOwnedByUser(info);
}

QString lockError(const QLockFile &lock, const QString &path)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return path + " is held by another launch that did not finish starting";
    case QLockFile::PermissionError:
        return "no permission to create " + path;
    default:
        return "cannot create " + path;
    }
}
} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath(const QString &key)
{
    QString ignored;
    return socketPath(key, ignored);
}

QString SingleInstance::socketPath(const QString &key, QString &error)
{
    const QString folder = instanceFolder(error);
    if (folder.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString path = folder + "/instance-" + QString::fromLatin1(digest);
    if (QFile::encodeName(path).size() > longestSocketPath) {
        error = QStringLiteral("%1: longer than the %2 bytes a local socket's path may have")
                    .arg(path)
                    .arg(longestSocketPath);
        return {};
    }
    return path;
}

SingleInstance::Claim SingleInstance::claim()
{
    m_error.clear();
    m_socketPath = socketPath(m_key, m_error);
    if (m_socketPath.isEmpty())
        return Claim::Failed;

    // Two launches at the same moment take turns, so exactly one of them ends up listening.
    const QString lockPath = m_socketPath + ".lock";
    QLockFile lock(lockPath);
    if (!lock.tryLock(lockTimeoutMs)) {
        m_error = lockError(lock, lockPath);
        return Claim::Failed;
    }
    if (handOver())
        return Claim::HandedOver;
    return listen() ? Claim::Claimed : Claim::Failed;
}

bool SingleInstance::handOver()
{
    // Only a socket this user made can be a running instance.
    if (!isSocketOfUser(m_socketPath))
        return false;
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
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_socketPath, m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return false;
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
