#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps one running instance per set of stores. The first process to claim a key listens on a local
// socket in a private folder of the user; a later process with the same key asks it to come forward and
// is told to exit, so two processes never write the same stores. When the claim cannot be made safely,
// the process is told so and must not start either.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Claimed,    // this process is now the running instance
        HandedOver, // another instance runs and was asked to come forward: exit
        Failed,     // neither could be made sure of (errorString() says why): exit
    };

    // `key` names what must not be shared (the settings and data folders).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // Why the last claim failed.
    QString errorString() const { return m_error; }

    // The socket path for `key`, in "Ovri" under XDG_RUNTIME_DIR when that is a private folder of this user,
    // else in the user's private temporary folder; empty when no such folder can be had (tests look at it).
    static QString socketPath(const QString &key);

signals:
    // Another launch asked the running instance to bring its window forward.
    void activationRequested();

private:
    static QString socketPath(const QString &key, QString &error);
    bool handOver();
    bool listen();

    const QString m_key;
    QString m_socketPath;
    QString m_error;
    QLocalServer *m_server = nullptr;
};
