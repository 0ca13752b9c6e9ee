#include "views/controls/LastInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

namespace {
// From the application's start: the press that opens the first popup already counts.
void watchFromTheStart()
{
    LastInput::watch();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(watchFromTheStart)

LastInput *LastInput::instance()
{
    // One for the application object, which owns it.
    static QPointer<LastInput> watcher;
    if (!watcher) {
        watcher = new LastInput(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
    return watcher;
}

void LastInput::watch()
{
    instance();
}

bool LastInput::wasPointer(const QQuickWindow *window)
{
    return instance()->m_windows.value(window).pointer;
}

QQuickItem *LastInput::focusBeforePointerPress(const QQuickWindow *window)
{
    return instance()->m_windows.value(window).focusBeforePress;
}

bool LastInput::eventFilter(QObject *watched, QEvent *event)
{
    bool pointer = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        pointer = true;
        break;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    // The window takes the event before any of its items.
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!window)
        return false;
    if (!m_windows.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { m_windows.remove(window); });
    Seen &seen = m_windows[window];
    seen.pointer = pointer;
    if (pointer)
        seen.focusBeforePress = window->activeFocusItem();
    return false;
}
