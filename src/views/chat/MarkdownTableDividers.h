#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickTextDocument;
class QTextDocument;

// The dividers of a table drawn as rich text: the text item paints no cell borders, so these are drawn as
// lines across the item (laid over the text) at the heights in `positions`, in the text's coordinates. The
// first lies under the header, in `borderMedium`; then one between every two rows, in `borderSubtle`, none
// under the last. A table of only a header gets the one under it. The lines move with the rows as the text
// is laid out anew; they are drawn by this one item, not an item each.
class MarkdownTableDividers : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QList<qreal> positions READ positions NOTIFY positionsChanged)

public:
    explicit MarkdownTableDividers(QQuickItem *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QList<qreal> positions() const { return m_positions; }

    // The divider heights of the first table of `document`, laid out at its current width.
    static QList<qreal> positionsIn(QTextDocument *document);

signals:
    void documentChanged();
    void positionsChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    void measure();

    QPointer<QQuickTextDocument> m_document;
    QList<QMetaObject::Connection> m_connections;
    QList<qreal> m_positions;
};
