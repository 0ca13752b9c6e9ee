#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>
#include <functional>

// Waits until a window shows everything it is going to show, then calls back once one more frame has
// been drawn: every picture loaded or failed, every loader done, nothing left incubating, no finite
// animation or transition running. Animations that never end (spinners) are not waited for. A picture
// taken then is the same on a busy machine as on a quiet one.
class SettledFrame : public QObject {
public:
    // `settled` runs once; `timedOut` runs instead, with what was still pending, when the window has not
    // settled within `limitMs`. `lacking`, when given, names what the window does not show yet (empty once
    // it does), and is waited for as well.
    SettledFrame(QQuickWindow *window, std::function<void()> settled,
                 std::function<void(const QStringList &pending)> timedOut, int limitMs,
                 std::function<QString()> lacking = {});

    // What keeps the window from being settled now, one line each (empty when settled).
    static QStringList pending(QQuickWindow *window);

private:
    QStringList stillPending() const;
    void check();
    void frameDrawn();

    QPointer<QQuickWindow> m_window;
    std::function<void()> m_settled;
    std::function<void(const QStringList &)> m_timedOut;
    std::function<QString()> m_lacking;
    QTimer m_poll;
    QTimer m_limit;
    QMetaObject::Connection m_frame;
};
