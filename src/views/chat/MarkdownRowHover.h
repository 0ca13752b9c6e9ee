#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickHoverHandler;

// Tells the rows of reply prose in `rows` which one the pointer is over, so that only that row shows its
// selectable text. One hover handler for a block of rows: one for each row costs a chat's rows more than
// all else they make but their text.
class MarkdownRowHover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *rows READ rows WRITE setRows NOTIFY rowsChanged)

public:
    using QObject::QObject;

    QQuickItem *rows() const { return m_rows; }
    void setRows(QQuickItem *rows);

signals:
    void rowsChanged();

private:
    void update();

    QPointer<QQuickItem> m_rows;
    QPointer<QQuickHoverHandler> m_hover;
};
