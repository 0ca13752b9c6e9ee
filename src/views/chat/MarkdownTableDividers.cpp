/*
 * Finds the heights between the rows of a rich text table and draws a thin line at each.
 * setDocument listens to the document's layout and contents; either signal runs measure, which
 * asks positionsIn for the heights and, only where they differ from the kept ones, stores them and
 * asks for a repaint. updatePaintNode then turns the kept heights into rectangle nodes, one for
 * each.
 */
#include "views/chat/MarkdownTableDividers.h"

#include "views/controls/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <limits>

namespace {

QTextTable *firstTable(QTextDocument *document)
{
    // Only frames directly under the root are looked at, so a table nested in another is not
    // found.
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

// The top edge of a row: the highest of its cells' first lines, less the padding above them.
qreal rowTop(QTextTable *table, int row, qreal paddingAbove)
{
    QTextDocument *document = table->document();
    qreal top = std::numeric_limits<qreal>::max();
    for (int column = 0; column < table->columns(); ++column)
        top = std::min(top, document->documentLayout()->blockBoundingRect(document->findBlock(table->cellAt(row, column).firstPosition())).top());
    return top - paddingAbove;
}

// The bottom edge of a row: the lowest of its cells' last lines, with the padding below them.
qreal rowBottom(QTextTable *table, int row, qreal paddingBelow)
{
    QTextDocument *document = table->document();
    qreal bottom = 0;
    for (int column = 0; column < table->columns(); ++column)
        bottom = std::max(bottom, document->documentLayout()->blockBoundingRect(document->findBlock(table->cellAt(row, column).lastPosition())).bottom());
    return bottom + paddingBelow;
}

} // namespace

MarkdownTableDividers::MarkdownTableDividers(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(&Theme::shared(), &Theme::colorsChanged, this, &QQuickItem::update);
}

void MarkdownTableDividers::setDocument(QQuickTextDocument *document)
{
    if (m_document == document)
        return;
    // Without this the former document, if it lives on, would go on starting measurements for this
    // item.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_document = document;
    if (QTextDocument *text = document ? document->textDocument() : nullptr) {
        // A new text, or the same laid out at another width, moves the rows.
        m_connections << connect(text->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                                 &MarkdownTableDividers::measure);
        m_connections << connect(text, &QTextDocument::contentsChanged, this, &MarkdownTableDividers::measure);
    }
    emit documentChanged();
    measure();
}

QList<qreal> MarkdownTableDividers::positionsIn(QTextDocument *document)
{
    QTextTable *table = document ? firstTable(document) : nullptr;
    if (!table || table->columns() == 0)
        return {};
    // Every cell is padded alike: the table's text is built so.
    const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
    // With a single row there is no next row whose top could carry the line: a header ending at 25
    // with 8 of padding gives 33.
    if (table->rows() == 1)
        return {rowBottom(table, 0, cell.bottomPadding())};
    QList<qreal> positions;
    // Starts at 1, as each line lies at the top of the row below it: 3 rows give 2 heights.
    for (int row = 1; row < table->rows(); ++row)
        positions << rowTop(table, row, cell.topPadding());
    return positions;
}

void MarkdownTableDividers::measure()
{
    QList<qreal> positions = positionsIn(m_document ? m_document->textDocument() : nullptr);
    // Contents and size can both signal for one change; the repeat stops here without a repaint or
    // a signal.
    if (positions == m_positions)
        return;
    m_positions = std::move(positions);
    update();
    emit positionsChanged();
}

QSGNode *MarkdownTableDividers::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (!node)
        node = new QSGNode;
    // The nodes are kept between frames and only their count is matched to the heights. Deleting a
    // node also takes it out of its parent, so the loop ends.
    while (node->childCount() > m_positions.size())
        delete node->lastChild();
    while (node->childCount() < m_positions.size())
        node->appendChildNode(window()->createRectangleNode());
    const ThemePalette *colors = Theme::shared().colors();
    int index = 0;
    for (QSGNode *child = node->firstChild(); child; child = child->nextSibling(), ++index) {
        auto *line = static_cast<QSGRectangleNode *>(child);
        // One unit stays free at either side: at a width of 300 the line runs from 1 to 299. Under
        // 2 the width is held at 0.
        line->setRect(1, m_positions.at(index), std::max<qreal>(0, width() - 2), 1);
        line->setColor(index == 0 ? colors->borderMedium() : colors->borderSubtle());
    }
    return node;
}
