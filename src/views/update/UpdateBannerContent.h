#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the update banner shows for a state of the update: the symbol in its icon, the status line, whether
// the user can act (close and "Update Now", or stop the download), and the progress bar's fill and label.
class UpdateBannerContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "idle", "downloading", "installing", "relaunching" or "failed".
    Q_PROPERTY(QString state READ state WRITE setState NOTIFY changed)
    // The downloaded fraction, from 0 to 1; undefined while it is not known.
    Q_PROPERTY(QVariant fraction READ fraction WRITE setFraction NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool offersActions READ offersActions NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(bool offersCancel READ offersCancel NOTIFY changed)
    Q_PROPERTY(double progressFill READ progressFill NOTIFY changed)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY changed)

public:
    using QObject::QObject;

    QString state() const { return m_state; }
    void setState(const QString &state);
    QVariant fraction() const { return m_fraction; }
    void setFraction(const QVariant &fraction);

    QString symbol() const;
    QString statusLine() const;
    bool offersActions() const;
    bool showsProgress() const { return !offersActions(); }
    // A download under way can be stopped; an installation or a restart cannot.
    bool offersCancel() const;
    // The part of the track that the fill covers.
    double progressFill() const;
    QString progressLabel() const;

signals:
    void changed();

private:
    bool knowsFraction() const;

    QString m_state = QStringLiteral("idle");
    QVariant m_fraction;
};
