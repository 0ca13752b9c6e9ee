#pragma once

#include "update/UpdateManifest.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class UpdateChecker;

// The offered update as the banner reads it, from the shared update checker: the version on offer with
// its notes, whether it is still on offer, where the update stands, and what the user can do with it.
// Once the offer is withdrawn the version and notes stay as they were, for the banner on its way out.
class UpdateOffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version NOTIFY offerChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY offerChanged)
    Q_PROPERTY(bool isOffered READ isOffered NOTIFY isOfferedChanged)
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
    bool isOffered() const;
    QString state() const;
    QVariant fraction() const;
    QString failureMessage() const;

    Q_INVOKABLE void updateNow();
    Q_INVOKABLE void remindLater();
    Q_INVOKABLE void cancelDownload();

signals:
    void offerChanged();
    void isOfferedChanged();
    void stateChanged();

private:
    UpdateChecker &m_checker;
    std::optional<UpdateManifest> m_shown; // the last version offered
};
