/*
 * Remembers whether the keyboard last brought focus to an item, and is active while that holds and
 * the item has active focus. The event filter records the cause; it and the item's focus signal
 * both lead to update(), which alone changes the published state.
 */
#include "views/controls/VisualFocus.h"

#include <QFocusEvent>

VisualFocus::VisualFocus(QQuickItem *item)
    : QObject(item)
    , m_item(item)
{
    // Null when attached to something that is not a QQuickItem; the object then stays inactive.
    if (item) {
        item->installEventFilter(this);
        connect(item, &QQuickItem::activeFocusChanged, this, &VisualFocus::update);
    }
}

VisualFocus *VisualFocus::qmlAttachedProperties(QObject *target)
{
    return new VisualFocus(qobject_cast<QQuickItem *>(target));
}

bool VisualFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item)
        return false;
    // A click into the item it has already: no focus comes, but the keyboard is not what brought it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        m_fromKeyboard = false;
        update();
    } else if (event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_fromKeyboard = true;
            break;
        // The flag is kept: an item reached by Tab, left for a popup and returned to is active
        // again.
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
            break;
        default:
            m_fromKeyboard = false;
            break;
        }
        update();
    }
    // The event is only observed, so the item still receives it.
    return false;
}

void VisualFocus::update()
{
    const bool active = m_item && m_item->hasActiveFocus() && m_fromKeyboard;
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}
