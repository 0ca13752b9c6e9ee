#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickTextDocument;
class QTextDocument;

// Where the dividers of a table drawn as rich text go: the text item paints no cell borders, so the table
// row draws them as lines at these heights (in the text's coordinates). The first lies under the header;
// then one between every two rows, none under the last. A table of only a header gets the one under it.
class MarkdownTableDividers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QList<qreal> positions READ positions NOTIFY positionsChanged)

public:
    using QObject::QObject;

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QList<qreal> positions() const { return m_positions; }

    // The divider heights of the first table of `document`, laid out at its current width.
    static QList<qreal> positionsIn(QTextDocument *document);

signals:
    void documentChanged();
    void positionsChanged();

private:
    void update();

    QPointer<QQuickTextDocument> m_document;
    QList<QMetaObject::Connection> m_connections;
    QList<qreal> m_positions;
};
