#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

// What the user did last in each window, a press of the pointer or of a key, and which item had the
// keyboard focus just before the latest press of the pointer (the press itself may move the focus to
// what it clicked). A popup answered with the pointer gives the keyboard back to that item.
class LastInput : public QObject {
    Q_OBJECT
public:
    // Starts watching every window of the application, once; done as the application starts.
    static void watch();

    // Whether the latest press in `window` was the pointer's (false before any press).
    static bool wasPointer(const QQuickWindow *window);
    // The item that had the focus in `window` when the pointer was last pressed there.
    static QQuickItem *focusBeforePointerPress(const QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    struct Seen {
        bool pointer = false;
        QPointer<QQuickItem> focusBeforePress;
    };

    static LastInput *instance();

    QHash<const QObject *, Seen> m_windows;
};
