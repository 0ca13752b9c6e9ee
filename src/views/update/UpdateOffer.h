#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class UpdateChecker;

// The offered update as the banner reads it, from the shared update checker: the version on offer with
// its notes, where the update stands, and the two things the user can do.
class UpdateOffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version NOTIFY offerChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY offerChanged)
    // "idle", "downloading", "installing", "relaunching" or "failed".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    // The downloaded fraction; undefined while it is not known.
    Q_PROPERTY(QVariant fraction READ fraction NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)

public:
    explicit UpdateOffer(QObject *parent = nullptr);
    UpdateOffer(UpdateChecker &checker, QObject *parent = nullptr);

    QString version() const;
    QString releaseNotes() const;
    QString state() const;
    QVariant fraction() const;
    QString failureMessage() const;

    Q_INVOKABLE void updateNow();
    Q_INVOKABLE void remindLater();

signals:
    void offerChanged();
    void stateChanged();

private:
    UpdateChecker &m_checker;
};
