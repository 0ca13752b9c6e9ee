#include "ListTabOrder.h"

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
        sortLater();
    }
    emit listChanged();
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
