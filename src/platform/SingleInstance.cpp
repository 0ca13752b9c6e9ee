#include "platform/SingleInstance.h"

#include "platform/FolderLock.h"
#include "platform/PrivateTempFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtDebug>
#include <set>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray activateMessage = "activate\n";
constexpr int connectTimeoutMs = 1000;
// How long a launch waits for the holder of the stores to answer: it may be starting at the same moment.
constexpr int answerTimeoutMs = 10000;
constexpr int answerPollMs = 50;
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

// The folders as the file system knows them: one folder named twice (the settings and data folders are the
// same, or one is a link to the other) counts once, since a process can lock it only once.
QStringList distinctFolders(const QStringList &folders)
{
    QStringList distinct;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const QString &folder : folders) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && !seen.insert({info.st_dev, info.st_ino}).second)
            continue;
        distinct << folder;
    }
    return distinct;
}

bool isSocketOfUser(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) && isOwnedByUser(info);
}

} // namespace

SingleInstance::SingleInstance(const QStringList &storeFolders, QObject *parent)
    : QObject(parent)
    , m_storeFolders(storeFolders)
{
    for (const QString &folder : distinctFolders(storeFolders))
        m_locks.push_back(std::make_unique<FolderLock>(folder));
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the locks: a launch that takes them next may listen on the same path.
    delete m_server;
    m_server = nullptr;
}

QString SingleInstance::socketPath(const QStringList &storeFolders)
{
    QString ignored;
    return socketPath(storeFolders, ignored);
}

QString SingleInstance::socketPath(const QStringList &storeFolders, QString &error)
{
    const QString folder = instanceFolder(error);
    if (folder.isEmpty())
        return {};
    const QByteArray key = storeFolders.join(QLatin1Char('\n')).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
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
    m_socketPath = socketPath(m_storeFolders, m_error);
    if (m_socketPath.isEmpty())
        return Claim::Failed;

    // The locks decide which launch runs. A holder that started at the same moment may not have written
    // its address yet: it is asked again until it answers, lets go, or the time is up.
    const QDeadlineTimer deadline(answerTimeoutMs);
    for (;;) {
        QString holderAddress;
        switch (lockAll(holderAddress)) {
        case Locking::Locked:
            if (!listen()) {
                unlockAll();
                return Claim::Failed;
            }
            publishAddress();
            return Claim::Claimed;
        case Locking::Failed:
            return Claim::Failed;
        case Locking::HeldElsewhere:
            break;
        }
        if (!holderAddress.isEmpty() && handOver(holderAddress))
            return Claim::HandedOver;
        if (deadline.hasExpired()) {
            m_error = holderAddress.isEmpty()
                ? QStringLiteral("the copy using its folders did not say where it can be reached")
                : QStringLiteral("the copy using its folders did not answer on %1").arg(holderAddress);
            return Claim::RunningElsewhere;
        }
        QThread::msleep(answerPollMs);
    }
}

SingleInstance::Locking SingleInstance::lockAll(QString &holderAddress)
{
    for (const auto &lock : m_locks) {
        const FolderLock::Outcome outcome = lock->tryLock(m_error);
        if (outcome == FolderLock::Outcome::Held)
            continue;
        unlockAll();
        if (outcome == FolderLock::Outcome::Failed)
            return Locking::Failed;
        holderAddress = lock->holderAddress();
        // A lock held without write access names no address: another folder's lock may.
        for (auto other = m_locks.cbegin(); holderAddress.isEmpty() && other != m_locks.cend(); ++other)
            holderAddress = (*other)->holderAddress();
        return Locking::HeldElsewhere;
    }
    return Locking::Locked;
}

void SingleInstance::unlockAll()
{
    for (const auto &lock : m_locks)
        lock->unlock();
}

void SingleInstance::publishAddress()
{
    // Without it later launches cannot reach this one; they still see the stores are taken and do not start.
    for (const auto &lock : m_locks) {
        if (!lock->publishAddress(m_socketPath))
            qWarning().noquote() << "Ovri: cannot write where this copy listens into" << lock->path();
    }
}

bool SingleInstance::handOver(const QString &address)
{
    // Only a socket this user made can be a running instance.
    if (!isSocketOfUser(address))
        return false;
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(activateMessage);
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    // The stores are this process's now: a socket file left here belongs to an instance that has ended.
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
