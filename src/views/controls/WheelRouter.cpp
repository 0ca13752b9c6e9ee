/*
 * Both setters and the target's own windowChanged signal end in watch(), which keeps one event
 * filter on the window the target is in. eventFilter() then re-sends a matching turn to the target
 * in the target's own coordinates and swallows the original.
 */
#include "views/controls/WheelRouter.h"

#include <QQuickWindow>
#include <QWheelEvent>

void WheelRouter::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    if (m_target)
        disconnect(m_target, &QQuickItem::windowChanged, this, &WheelRouter::watch);
    m_target = target;
    if (target)
        connect(target, &QQuickItem::windowChanged, this, &WheelRouter::watch);
    watch();
    emit targetChanged();
}

void WheelRouter::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    watch();
    emit activeChanged();
}

void WheelRouter::watch()
{
    // An inactive router, a null target or a target outside a window gives nullptr, which just
    // takes the old filter off.
    QWindow *window = m_active && m_target ? m_target->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    // Installed last, so it sees a turn before the overlay's own filter does.
    if (window)
        window->installEventFilter(this);
}

bool WheelRouter::eventFilter(QObject *watched, QEvent *event)
{
    // QPointer clears m_target when the item is destroyed, without watch() running, so null is
    // possible here.
    if (event->type() != QEvent::Wheel || watched != m_window || !m_target || !m_target->isVisible()
        || !m_target->isEnabled())
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    const QPointF local = m_target->mapFromScene(wheel->position());
    if (!m_target->contains(local))
        return false;
    QWheelEvent handed(local, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                       wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
    handed.setTimestamp(wheel->timestamp());
    QCoreApplication::sendEvent(m_target, &handed);
    // True keeps the original from the window, so the turn isn't delivered twice.
    return true;
}
