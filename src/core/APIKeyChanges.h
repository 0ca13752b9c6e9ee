#pragma once

#include <QObject>
#include <QString>

// Says that an account's key was saved or deleted, so that views showing whether a key is stored look again
// at once instead of when they are next opened. Emitted on the thread that saved; receivers of the main
// thread get it queued.
class APIKeyChanges : public QObject {
    Q_OBJECT

public:
    static APIKeyChanges &shared();

signals:
    void keyChanged(const QString &account);
};
