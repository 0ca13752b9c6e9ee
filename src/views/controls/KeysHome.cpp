/*
 * Keeps one list, shared by the whole application, of the items marked as homes, and searches it
 * when a window's keys need a new holder. Each attached object adds and removes its own target
 * through setHere. controlIn narrows the list to the homes shown in one window, tries them from
 * the innermost outwards, and falls back on the whole window.
 */
#include "views/controls/KeysHome.h"

#include <QQuickWindow>
#include <algorithm>

namespace {
// Every item marked as a home, in the order they were marked.
QList<QPointer<QQuickItem>> &marked()
{
    static QList<QPointer<QQuickItem>> homes;
    return homes;
}
} // namespace

KeysHome::KeysHome(QObject *target)
    : QObject(target)
    , m_target(qobject_cast<QQuickItem *>(target))
{
}

KeysHome::~KeysHome()
{
    // If the target itself is being destroyed, m_target and its list entry are already null, and
    // the purge of null entries in setHere drops it.
    setHere(false);
}

KeysHome *KeysHome::qmlAttachedProperties(QObject *target)
{
    return new KeysHome(target);
}

void KeysHome::setHere(bool here)
{
    if (here == m_here)
        return;
    m_here = here;
    QList<QPointer<QQuickItem>> &homes = marked();
    homes.removeAll(nullptr);
    if (m_target) {
        if (here)
            homes.append(m_target);
        else
            homes.removeAll(m_target);
    }
    emit hereChanged();
}

bool KeysHome::isControl(const QQuickItem *item)
{
    // The window's content item is ruled out because it is the root of everything shown, not a
    // control.
    if (!item || !item->window() || item == item->window()->contentItem() || !item->isVisible() || !item->isEnabled())
        return false;
    return item->activeFocusOnTab() || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
        || item->inherits("QQuickPopupItem");
}

QQuickItem *KeysHome::firstControlIn(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (isControl(item))
        return item;
    // The Tab chain runs through an item's children after the item itself.
    QQuickItem *next = item->nextItemInFocusChain(true);
    // The focus chain wraps round the window, so the next stop may lie outside the item and must
    // be checked.
    return next && item->isAncestorOf(next) && isControl(next) ? next : nullptr;
}

QQuickItem *KeysHome::controlIn(QQuickWindow *window)
{
    QList<QQuickItem *> shown;
    for (const QPointer<QQuickItem> &home : std::as_const(marked())) {
        if (home && home->window() == window && home->isVisible())
            shown.append(home);
    }
    // The innermost first: a home inside another is the more particular one.
    const auto depth = [](const QQuickItem *item) {
        int holders = 0;
        for (; item; item = item->parentItem())
            ++holders;
        return holders;
    };
    // Depth counts the item and its ancestors, so a home at depth 7 is tried before one at 4;
    // equal depths keep the order of marking.
    std::stable_sort(shown.begin(), shown.end(), [&depth](QQuickItem *a, QQuickItem *b) { return depth(a) > depth(b); });
    for (QQuickItem *home : std::as_const(shown)) {
        if (QQuickItem *control = firstControlIn(home))
            return control;
    }
    return firstControlIn(window->contentItem());
}
