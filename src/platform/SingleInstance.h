#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps one running instance per set of stores. The first process to claim a key listens on a local
// socket in the user's private runtime folder; a later process with the same key asks it to come
// forward and is told to exit, so two processes never write the same stores.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names what must not be shared (the settings and data folders).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running instance. False when another instance runs: it has been
    // asked to come forward and this process should exit.
    bool claim();

    // The socket path for `key` (tests look at it).
    static QString socketPath(const QString &key);

signals:
    // Another launch asked the running instance to bring its window forward.
    void activationRequested();

private:
    bool handOver();
    bool listen();

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};
