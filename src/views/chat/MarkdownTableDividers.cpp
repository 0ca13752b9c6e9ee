#include "views/chat/MarkdownTableDividers.h"

#include <QAbstractTextDocumentLayout>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <limits>

namespace {

QTextTable *firstTable(QTextDocument *document)
{
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

// The top edge of a row: the highest of its cells' first lines, less the cell's padding above.
qreal rowTop(QTextTable *table, int row)
{
    QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    qreal top = std::numeric_limits<qreal>::max();
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        const qreal padding = cell.format().toTableCellFormat().topPadding();
        top = std::min(top, layout->blockBoundingRect(cell.firstCursorPosition().block()).top() - padding);
    }
    return top;
}

// The bottom edge of a row: the lowest of its cells' last lines, with the cell's padding below.
qreal rowBottom(QTextTable *table, int row)
{
    QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    qreal bottom = 0;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        const qreal padding = cell.format().toTableCellFormat().bottomPadding();
        bottom = std::max(bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom() + padding);
    }
    return bottom;
}

} // namespace

void MarkdownTableDividers::setDocument(QQuickTextDocument *document)
{
    if (m_document == document)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_document = document;
    if (QTextDocument *text = document ? document->textDocument() : nullptr) {
        // A new text, or the same laid out at another width, moves the rows.
        m_connections << connect(text->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                                 &MarkdownTableDividers::update);
        m_connections << connect(text, &QTextDocument::contentsChanged, this, &MarkdownTableDividers::update);
    }
    emit documentChanged();
    update();
}

QList<qreal> MarkdownTableDividers::positionsIn(QTextDocument *document)
{
    QTextTable *table = document ? firstTable(document) : nullptr;
    if (!table || table->columns() == 0)
        return {};
    if (table->rows() == 1)
        return {rowBottom(table, 0)};
    QList<qreal> positions;
    for (int row = 1; row < table->rows(); ++row)
        positions << rowTop(table, row);
    return positions;
}

void MarkdownTableDividers::update()
{
    QList<qreal> positions = positionsIn(m_document ? m_document->textDocument() : nullptr);
    if (positions == m_positions)
        return;
    m_positions = std::move(positions);
    emit positionsChanged();
}
