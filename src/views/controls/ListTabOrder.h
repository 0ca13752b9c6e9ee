#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Keeps the Tab order of a list's rows (its header among them) the order they are shown in, top to
// bottom: Tab follows the order in which the items of a parent were made, and a list makes its rows in no
// fixed order. A list makes only the rows near what it shows, some of them a moment later: Tab or
// Shift+Tab that would leave the rows made so far while the list has more in that direction first makes
// the next of them, so the walk goes on through every row rather than out of the list. Entering the rows
// from outside, the walk starts at their first row (Tab) or their last (Shift+Tab), wherever the list is
// scrolled.
class ListTabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The Flickable or ListView whose rows are kept in order.
    Q_PROPERTY(QQuickItem *list READ list WRITE setList NOTIFY listChanged)

public:
    using QObject::QObject;

    QQuickItem *list() const { return m_list; }
    void setList(QQuickItem *list);

signals:
    void listChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void sortLater();

private:
    void sortRows();
    void watchWindow();
    // Before a Tab (`forward`) or Shift+Tab from a control outside the list that enters its rows: the walk
    // enters at the first row (the last one), made for it when it is not.
    void makeEdgeRowBeforeEntering(bool forward);
    // Before a Tab (`forward`) or Shift+Tab from a control in a row: makes the rows past it, one by one,
    // until the walk has a row to go on to or the list ends.
    void makeRowsBeyondFocus(bool forward);
    // Scrolls `list` just far enough to show a line past the `bottom` or top edge of `row`.
    void revealEdgeOf(QQuickItem *row, bool bottom);
    // The row `item` lies in, or nullptr when it lies outside the rows.
    QQuickItem *rowHolding(QQuickItem *item) const;
    int indexOfRow(QQuickItem *row) const;
    QQuickItem *rowAt(int index) const;

    QPointer<QQuickItem> m_list;
    QPointer<QQuickItem> m_rows;
    QPointer<QQuickWindow> m_window;
    bool m_sortPending = false;
};
