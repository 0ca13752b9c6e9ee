#include "ListTabOrder.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

void ListTabOrder::setList(QQuickItem *list)
{
    if (m_list == list)
        return;
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    m_list = list;
    m_rows = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
    if (m_rows) {
        connect(m_rows, &QQuickItem::childrenChanged, this, &ListTabOrder::sortLater);
        connect(m_list, SIGNAL(contentHeightChanged()), this, SLOT(sortLater()));
        connect(m_list, &QQuickItem::windowChanged, this, &ListTabOrder::watchWindow);
        sortLater();
    }
    watchWindow();
    emit listChanged();
}

void ListTabOrder::watchWindow()
{
    QQuickWindow *window = m_list && m_rows ? m_list->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ListTabOrder::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees a key before the control with the focus does, which moves the focus on Tab.
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plainTab = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
        if (plainTab && (backtab || key->key() == Qt::Key_Tab)) {
            makeEdgeRowBeforeEntering(!backtab);
            makeRowsBeyondFocus(!backtab);
        }
    }
    return false;
}

void ListTabOrder::makeEdgeRowBeforeEntering(bool forward)
{
    if (!m_list || m_list->metaObject()->indexOfMethod("itemAtIndex(int)") < 0)
        return;
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused || m_list->isAncestorOf(focused))
        return;
    QQuickItem *stop = focused->nextItemInFocusChain(forward);
    const int count = m_list->property("count").toInt();
    const int edge = forward ? 0 : count - 1;
    if (!stop || !m_rows->isAncestorOf(stop) || count == 0 || rowAt(edge))
        return;
    QMetaObject::invokeMethod(m_list, forward ? "positionViewAtBeginning" : "positionViewAtEnd");
    sortRows();
}

void ListTabOrder::makeRowsBeyondFocus(bool forward)
{
    // Only a view of a model (a ListView) makes its rows as they come into view.
    if (!m_list || m_list->metaObject()->indexOfMethod("itemAtIndex(int)") < 0)
        return;
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    QQuickItem *row = rowHolding(focused);
    const int index = row ? indexOfRow(row) : -1;
    if (index < 0)
        return;
    const int count = m_list->property("count").toInt();
    const int step = forward ? 1 : -1;
    sortRows();
    for (int next = index + step; next >= 0 && next < count; next += step) {
        QQuickItem *stop = focused->nextItemInFocusChain(forward);
        if (stop && stop != focused && m_rows->isAncestorOf(stop))
            return;
        if (rowAt(next))
            continue; // made, with nothing to focus in it
        // The row past the last one made (or still being made in the list's spare time) is made at once
        // when a line of it comes into view. Scrolling just that far keeps the rows made so far where they
        // are; placing the view at the row's index would lay every row out again from estimated heights.
        revealEdgeOf(rowAt(next - step), forward);
        sortRows();
        // Far from it, the row with the focus would be dropped: the walk leaves the list there.
        if (rowAt(index) != row || !rowAt(next))
            return;
    }
}

void ListTabOrder::revealEdgeOf(QQuickItem *row, bool bottom)
{
    const qreal contentY = m_list->property("contentY").toReal();
    const qreal height = m_list->height();
    if (bottom && row->y() + row->height() + 1 > contentY + height)
        m_list->setProperty("contentY", row->y() + row->height() + 1 - height);
    else if (!bottom && row->y() - 1 < contentY)
        m_list->setProperty("contentY", row->y() - 1);
}

QQuickItem *ListTabOrder::rowHolding(QQuickItem *item) const
{
    if (!m_list || !m_rows)
        return nullptr;
    while (item && item->parentItem() != m_rows)
        item = item->parentItem();
    return item;
}

int ListTabOrder::indexOfRow(QQuickItem *row) const
{
    int index = -1;
    QMetaObject::invokeMethod(m_list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, row->x() + row->width() / 2),
                              Q_ARG(qreal, row->y() + row->height() / 2));
    // The header and the footer are no row of the model.
    return index >= 0 && rowAt(index) == row ? index : -1;
}

QQuickItem *ListTabOrder::rowAt(int index) const
{
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(m_list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

void ListTabOrder::sortLater()
{
    // Rows are placed after they are made: sort once the list has laid them out.
    if (m_sortPending)
        return;
    m_sortPending = true;
    QTimer::singleShot(0, this, [this] {
        m_sortPending = false;
        sortRows();
    });
}

void ListTabOrder::sortRows()
{
    if (!m_rows)
        return;
    const QList<QQuickItem *> made = m_rows->childItems();
    QList<QQuickItem *> shown = made;
    std::stable_sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    if (shown == made)
        return;
    for (qsizetype index = 1; index < shown.size(); ++index)
        shown.at(index)->stackAfter(shown.at(index - 1));
}
