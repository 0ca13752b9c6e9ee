#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The share targets that are not available yet answer a click with "Soon" for a moment: the clicked one
// shows it (taking it from any other), and every click queues a reset 1.5 seconds later that clears
// whichever target shows it then; a later click does not push an earlier reset back.
class ComingSoonFlash : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString target READ target NOTIFY targetChanged)

public:
    static constexpr int resetAfterMs = 1500;

    using QObject::QObject;

    QString target() const { return m_target; }
    Q_INVOKABLE void flash(const QString &name);

signals:
    void targetChanged();

private:
    void setTarget(const QString &target);

    QString m_target;
};
