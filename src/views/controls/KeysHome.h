#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Where the keys of a window go when the control that had them is gone (removed, hidden, disabled or
// scrolled away) and nothing else says where: an item marked `KeysHome.here` is such a home, the first
// control at or inside it takes the keys. The innermost marked item shown wins (the message field inside
// the chat's page), and a window with no marked item shown sends the keys to its first control.
class KeysHome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("KeysHome is an attached property")
    QML_ATTACHED(KeysHome)

    Q_PROPERTY(bool here READ isHere WRITE setHere NOTIFY hereChanged)

public:
    explicit KeysHome(QObject *target);
    ~KeysHome() override;

    static KeysHome *qmlAttachedProperties(QObject *target);

    bool isHere() const { return m_here; }
    void setHere(bool here);

    // The control of `window` that takes the keys when they have none, nullptr when the window shows no
    // control.
    static QQuickItem *controlIn(QQuickWindow *window);
    // Whether `item` is a control that holds the keys: shown, enabled, and one the keys can reach (a Tab
    // stop, a text field or text that is selected, a popup or an item taking its keys whole).
    static bool isControl(const QQuickItem *item);
    // The first control at or inside `item`, in Tab order; nullptr when there is none.
    static QQuickItem *firstControlIn(QQuickItem *item);

signals:
    void hereChanged();

private:
    QPointer<QQuickItem> m_target;
    bool m_here = false;
};
