#include "views/controls/ModalLayerStack.h"

#include "views/controls/KeysHome.h"
#include "views/controls/LastInput.h"
#include "views/controls/ModalLayer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <QQuickWindow>

namespace {
// From the application's start: a window keeps where its keys are from the first time it is active.
void watchEveryWindowFromTheStart()
{
    ModalLayerStack::watchEveryWindow();
}

// Whether the keys of `window` are nowhere: with no item, the window's own root, or an item out of sight.
bool keysAreNowhere(const QQuickWindow *window, const QQuickItem *focused)
{
    return !focused || focused == window->contentItem() || !focused->isVisible() || !focused->isEnabled();
}

bool holds(const QQuickItem *layer, const QQuickItem *item)
{
    return layer && item && (layer == item || layer->isAncestorOf(item));
}

// Whether `sibling` is drawn before (beneath) `item`, both children of the same parent.
bool drawnBeneath(const QQuickItem *sibling, const QQuickItem *item, const QList<QQuickItem *> &children)
{
    if (sibling->z() != item->z())
        return sibling->z() < item->z();
    return children.indexOf(sibling) < children.indexOf(item);
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(watchEveryWindowFromTheStart)

ModalLayerStack::ModalLayerStack(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &ModalLayerStack::focusChanged);
    window->installEventFilter(this);
    focusChanged();
}

void ModalLayerStack::watchEveryWindow()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    static QPointer<QGuiApplication> watched;
    if (!application || watched == application)
        return;
    watched = application;
    connect(application, &QGuiApplication::focusWindowChanged, application, [](QWindow *window) {
        if (auto *quickWindow = qobject_cast<QQuickWindow *>(window))
            ModalLayerStack::of(quickWindow);
    });
}

ModalLayerStack *ModalLayerStack::of(QQuickWindow *window)
{
    if (auto *existing = window->findChild<ModalLayerStack *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ModalLayerStack(window);
}

const ModalLayerStack::Entry *ModalLayerStack::top() const
{
    for (auto entry = m_entries.crbegin(); entry != m_entries.crend(); ++entry) {
        if (entry->layer && entry->item)
            return &*entry;
    }
    return nullptr;
}

void ModalLayerStack::push(ModalLayer *layer)
{
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.layer == layer)
            return;
    }
    QQuickItem *item = layer->item();
    QQuickItem *opener = nullptr;
    // A layer that went a moment ago and opened this one in its place (a menu entry that opens a dialog, the
    // palette that opens the settings, a save dialog that asks before it replaces a file): the keys return
    // from this one where they would have returned from that one.
    if (m_focusReturnDue) {
        m_focusReturnDue = false;
        opener = m_focusReturn;
    }
    // A layer that takes the focus as it opens has it already: the control before it opened it.
    const bool handedOn = opener;
    for (auto focused = m_recentFocus.crbegin(); focused != m_recentFocus.crend() && !opener; ++focused) {
        if (*focused && !holds(item, *focused) && *focused != m_window->contentItem())
            opener = *focused;
    }
    QQuickItem *before = opener;
    if (!handedOn && LastInput::wasPointer(m_window)) {
        // Unless that press was in a layer already gone (a menu entry that opens a dialog).
        QQuickItem *pressedFrom = LastInput::focusBeforePointerPress(m_window);
        if (pressedFrom && pressedFrom->isVisible() && !holds(item, pressedFrom) && pressedFrom != m_window->contentItem())
            before = pressedFrom;
        // Only a popup opened from the keyboard gives the keys back to its opener, however it is answered.
        if (layer->isBesideOpener())
            opener = before;
    }
    m_entries.append({layer, item, opener, before, layerHolding(opener), layerHolding(before)});
    // An item placed elsewhere (into the window's popup layer) has other things beneath it.
    connect(item, &QQuickItem::parentChanged, layer, [this] { blockBeneathTop(); });
    blockBeneathTop();
    catchLostFocus();
}

ModalLayer *ModalLayerStack::layerHolding(const QQuickItem *item) const
{
    for (const Entry &entry : m_entries) {
        if (entry.layer && holds(entry.item, item))
            return entry.layer;
    }
    return nullptr;
}

void ModalLayerStack::remove(ModalLayer *layer)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).layer == layer)
            at = i;
    }
    if (at < 0)
        return;
    const Entry gone = m_entries.takeAt(at);
    if (gone.item)
        disconnect(gone.item, &QQuickItem::parentChanged, layer, nullptr);
    const bool wasNewest = at == m_entries.size();
    // A layer opened from the one that goes returns the focus to where that one would have.
    for (qsizetype i = at; i < m_entries.size(); ++i) {
        Entry &above = m_entries[i];
        if (!above.opener || above.openerIn == layer) {
            above.opener = gone.opener;
            above.openerIn = gone.openerIn;
        }
        if (!above.before || above.beforeIn == layer) {
            above.before = gone.before;
            above.beforeIn = gone.beforeIn;
        }
    }
    // A choice made with the pointer leaves the keyboard where it was before the layer opened; one made
    // with the keys goes back to the control that opened it (for a popup the pointer opened, that is where
    // the keyboard was).
    if (wasNewest) {
        m_focusReturnDue = true;
        m_focusReturn = LastInput::wasPointer(m_window) ? gone.before : gone.opener;
    }
    // Once the event that closed the layer has been delivered: the press that closes a popover is not
    // taken by the control beneath it as well. A key pressed before then settles it first, so that it
    // goes where the focus returns.
    if (!m_settleDue) {
        m_settleDue = true;
        QMetaObject::invokeMethod(this, &ModalLayerStack::settle, Qt::QueuedConnection);
    }
    emit layerClosed();
}

void ModalLayerStack::settle()
{
    if (!m_settleDue)
        return;
    m_settleDue = false;
    blockBeneathTop();
    if (m_focusReturnDue) {
        m_focusReturnDue = false;
        returnFocusTo(m_focusReturn);
    }
}

void ModalLayerStack::blockBeneathTop()
{
    for (const QPointer<QQuickItem> &item : std::as_const(m_disabled)) {
        if (item)
            item->setEnabled(true);
    }
    m_disabled.clear();
    m_beneath.clear();
    const Entry *newest = top();
    if (!newest)
        return;
    auto disable = [this](QQuickItem *item) {
        m_beneath.append(item);
        if (!item->isEnabled())
            return;
        item->setEnabled(false);
        m_disabled.append(item);
    };
    if (QQuickItem *covered = newest->layer->covers()) {
        disable(covered);
    } else {
        // Everything drawn before the layer, on its way up to the window's root.
        for (QQuickItem *item = newest->item; QQuickItem *parent = item->parentItem(); item = parent) {
            const QList<QQuickItem *> children = parent->childItems();
            for (QQuickItem *sibling : children) {
                if (sibling != item && drawnBeneath(sibling, item, children))
                    disable(sibling);
            }
        }
    }
    hideToolTipsBeneath();
}

void ModalLayerStack::hideToolTipsBeneath()
{
    // Tooltips are drawn over the whole window, modal layers included: the one of a control that now lies
    // beneath the newest layer goes (the control makes a new one when the pointer comes back to it).
    for (const QPointer<QQuickItem> &beneath : std::as_const(m_beneath)) {
        if (!beneath)
            continue;
        for (QObject *object : beneath->findChildren<QObject *>()) {
            if (object->inherits("QQuickToolTip") && object->property("visible").toBool())
                object->setProperty("visible", false);
        }
    }
}

bool ModalLayerStack::liesBeneathNewestLayer(const QQuickItem *item)
{
    QQuickWindow *window = item->window();
    const auto *stack = window ? window->findChild<ModalLayerStack *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!stack)
        return false;
    return std::any_of(stack->m_beneath.cbegin(), stack->m_beneath.cend(),
                       [item](const QPointer<QQuickItem> &beneath) { return holds(beneath, item); });
}

void ModalLayerStack::focusChanged()
{
    QQuickItem *focused = m_window->activeFocusItem();
    // The control that has the keys may go out of sight without losing them.
    if (m_watchedFocus != focused) {
        if (m_watchedFocus) {
            disconnect(m_watchedFocus, nullptr, this, nullptr);
            m_watchedFocus->removeEventFilter(this);
        }
        m_watchedFocus = focused;
        if (focused) {
            focused->installEventFilter(this);
            const auto check = [this] { QMetaObject::invokeMethod(this, &ModalLayerStack::catchLostFocus, Qt::QueuedConnection); };
            connect(focused, &QQuickItem::visibleChanged, this, check);
            connect(focused, &QQuickItem::enabledChanged, this, check);
        }
    }
    if (KeysHome::isControl(focused)) {
        m_lastControl = focused;
        m_keysWereHeld = true;
    }
    if (!m_recentFocus.isEmpty() && m_recentFocus.constLast() == focused)
        return;
    m_recentFocus.append(focused);
    if (m_recentFocus.size() > 8)
        m_recentFocus.removeFirst();
    // Checked once the change has settled: a control that loses the focus to another passes through none.
    QMetaObject::invokeMethod(this, &ModalLayerStack::catchLostFocus, Qt::QueuedConnection);
}

void ModalLayerStack::catchLostFocus()
{
    QQuickItem *focused = m_window->activeFocusItem();
    if (const Entry *newest = top()) {
        if (newest->item->window() && keysAreNowhere(m_window, focused))
            newest->item->forceActiveFocus(Qt::PopupFocusReason);
        return;
    }
    // A layer that went returns the keys itself.
    if (m_settleDue || !m_window->isActive() || KeysHome::isControl(focused))
        return;
    // Only once a control had them: a window that never gave its keys to one is left as it is.
    if (m_keysWereHeld && (keysAreNowhere(m_window, focused) || lostItsControl()))
        sendKeysHome();
}

bool ModalLayerStack::lostItsControl() const
{
    return !m_lastControl || m_lastControl->window() != m_window || !m_lastControl->isVisible() || !m_lastControl->isEnabled();
}

void ModalLayerStack::returnFocusTo(QQuickItem *opener)
{
    // A control that is busy for a moment (the model picker's button while the models load) takes the
    // focus as soon as it is enabled again.
    if (opener && opener->window() == m_window && opener->isVisible() && !liesBeneathNewestLayer(opener))
        opener->forceActiveFocus(Qt::PopupFocusReason);
    else if (top())
        catchLostFocus();
    else
        sendKeysHome();
}

void ModalLayerStack::sendKeysHome()
{
    if (QQuickItem *home = KeysHome::controlIn(m_window))
        home->forceActiveFocus(Qt::OtherFocusReason);
}

bool ModalLayerStack::eventFilter(QObject *watched, QEvent *event)
{
    // Text that is only read takes copying and selecting all: every other shortcut is the window's, as
    // from any other control (a text item would keep them all).
    if (watched == m_watchedFocus && event->type() == QEvent::ShortcutOverride && watched->property("readOnly").toBool()
        && (watched->inherits("QQuickTextEdit") || watched->inherits("QQuickTextInput"))) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (chord && !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll)) {
            event->ignore();
            return true;
        }
    }
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        settle();
        const auto *key = static_cast<QKeyEvent *>(event);
        const Entry *newest = top();
        if (newest && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            emit newest->layer->escapePressed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
