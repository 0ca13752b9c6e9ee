#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class FolderLock;
class QLocalServer;

// Keeps one running instance per set of stores. The first process to lock every store folder runs; it
// listens on a local socket in a private folder of the user and writes the socket's path into the locks'
// files. A later process that finds a folder locked, however its environment names the folder, asks the
// holder to come forward and is told to exit, so two processes never write the same stores. When the claim
// cannot be made safely, the process is told so and must not start either.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Claimed,          // this process is now the running instance
        HandedOver,       // another instance runs and was asked to come forward: exit
        RunningElsewhere, // another instance runs but could not be reached (errorString() says why): exit
        Failed,           // neither could be made sure of (errorString() says why): exit
    };

    // `storeFolders` are the folders that must not be shared (the settings and data folders).
    explicit SingleInstance(const QStringList &storeFolders, QObject *parent = nullptr);
    ~SingleInstance() override; // lets go of the stores

    Claim claim();
    // Why the last claim failed.
    QString errorString() const { return m_error; }

    // The socket path for `storeFolders`, in "Ovri" under XDG_RUNTIME_DIR when that is a private folder of
    // this user, else in the user's private temporary folder; empty when no such folder can be had (tests
    // look at it).
    static QString socketPath(const QStringList &storeFolders);

signals:
    // Another launch asked the running instance to bring its window forward.
    void activationRequested();

private:
    enum class Locking { Locked, HeldElsewhere, Failed };

    static QString socketPath(const QStringList &storeFolders, QString &error);
    // Locks every folder, or none: when one is held elsewhere, `holderAddress` is where its holder listens.
    Locking lockAll(QString &holderAddress);
    void unlockAll();
    bool handOver(const QString &address);
    bool listen();
    void publishAddress();

    const QStringList m_storeFolders;
    std::vector<std::unique_ptr<FolderLock>> m_locks;
    QString m_socketPath;
    QString m_error;
    QLocalServer *m_server = nullptr;
};
