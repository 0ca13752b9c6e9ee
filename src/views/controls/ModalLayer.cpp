/*
 * Keeps an overlay in the ModalLayerStack of its window while it is open. setOpen leads to join or
 * leave, and join waits for windowChanged when the item has no window yet. The stack does the
 * blocking and the focus work, asking this object for item() and covers().
 */
#include "views/controls/ModalLayer.h"

#include "views/controls/ModalLayerStack.h"

#include <QQuickWindow>

ModalLayer::ModalLayer(QObject *target)
    : QObject(target)
    , m_target(target)
{
}

ModalLayer::~ModalLayer()
{
    leave();
}

ModalLayer *ModalLayer::qmlAttachedProperties(QObject *target)
{
    return new ModalLayer(target);
}

void ModalLayer::setOpen(bool open)
{
    if (open == m_open)
        return;
    // Set before leave(), whose removal emits layerClosed: a handler of that signal already reads
    // isOpen() as false.
    m_open = open;
    if (open)
        join();
    else
        leave();
    emit openChanged();
}

void ModalLayer::setCovers(QQuickItem *covers)
{
    if (covers == m_covers)
        return;
    m_covers = covers;
    emit coversChanged();
}

QQuickItem *ModalLayer::item() const
{
    if (auto *item = qobject_cast<QQuickItem *>(m_target))
        return item;
    // A popup draws its content in an item of its own, the content item's parent.
    const auto content = m_target->property("contentItem").value<QQuickItem *>();
    return content ? content->parentItem() : nullptr;
}

void ModalLayer::setBesideOpener(bool besideOpener)
{
    if (besideOpener == m_besideOpener)
        return;
    m_besideOpener = besideOpener;
    emit besideOpenerChanged();
}

void ModalLayer::join()
{
    QQuickItem *shown = item();
    if (!shown)
        return;
    if (!shown->window()) {
        if (!m_waitingForWindow)
            m_waitingForWindow = connect(shown, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) {
                if (window && m_open && !m_stack)
                    join();
            });
        return;
    }
    disconnect(m_waitingForWindow);
    m_stack = ModalLayerStack::of(shown->window());
    m_stack->push(this);
}

void ModalLayer::leave()
{
    disconnect(m_waitingForWindow);
    // The stack is a child of the window and can be destroyed before this layer, which clears the
    // pointer.
    if (m_stack)
        m_stack->remove(this);
    m_stack.clear();
}
