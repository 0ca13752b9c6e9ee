#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Hands the wheel turns made over `target` straight to it while `active`. Qt's overlay drops every wheel
// turn that reaches a popup opened above a modal one (a list opened from a sheet); this lets such a list
// scroll. It watches the window `target` is shown in and hands over only turns over its visible area.
class WheelRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    using QObject::QObject;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void targetChanged();
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Watches the target's window while active, and no window otherwise.
    void watch();

    QPointer<QQuickItem> m_target;
    QPointer<QWindow> m_window;
    bool m_active = false;
};
