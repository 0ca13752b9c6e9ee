#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Whether an item that is not a control (a text editor, a picture) has the keyboard focus that came from
// the keyboard, as a control's `visualFocus` says: Tab and Shift+Tab bring it, a click takes it away, and
// focus coming back from a popup or another window keeps what it was. Its focus ring shows while it holds.
class VisualFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("VisualFocus is an attached property")
    QML_ATTACHED(VisualFocus)

    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    explicit VisualFocus(QQuickItem *item);

    static VisualFocus *qmlAttachedProperties(QObject *target);

    bool isActive() const { return m_active; }

signals:
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    QPointer<QQuickItem> m_item;
    bool m_fromKeyboard = false;
    bool m_active = false;
};
