#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the Tab order of a list's rows (its header among them) the order they are shown in, top to
// bottom: Tab follows the order in which the items of a parent were made, and a list makes its rows in no
// fixed order.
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

private slots:
    void sortLater();

private:
    void sortRows();

    QPointer<QQuickItem> m_list;
    QPointer<QQuickItem> m_rows;
    bool m_sortPending = false;
};
