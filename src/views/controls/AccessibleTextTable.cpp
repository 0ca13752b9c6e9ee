/*
 * Presents a table inside a rich-text item as rows and cells that screen readers can walk. The
 * rows are built from the text document when first asked for and kept until the item's text
 * changes; then all parts are dropped and built again. Every part is registered with Qt's
 * accessibility cache, which owns it from then on, so parts must be released by id and never
 * deleted directly.
 */
#include "views/controls/AccessibleTextTable.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QQuickItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// A row or a cell: made from the text as it was, owned by the table that made it.
class TablePart : public QAccessibleInterface {
public:
    // `area` is in the document's coordinates; rect() moves it to the screen.
    TablePart(QAccessibleInterface *parent, QQuickItem *item, QAccessible::Role role, const QString &name, QRectF area)
        : m_parent(parent), m_item(item), m_role(role), m_name(name), m_area(area)
    {
    }

    // Not owned: a row only points to its cells, which are released by their own ids.
    QList<QAccessibleInterface *> children;

    // The item may be destroyed before its parts; the guarded pointer then turns null and the part
    // reports itself invalid.
    bool isValid() const override { return !m_item.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_parent->window(); }
    QAccessibleInterface *parent() const override { return m_parent; }
    QAccessibleInterface *child(int index) const override { return children.value(index); }
    int childCount() const override { return int(children.size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(children.indexOf(const_cast<QAccessibleInterface *>(child)));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QAccessibleInterface *child : children)
            if (child->rect().contains(x, y))
                return child;
        return nullptr;
    }
    QString text(QAccessible::Text type) const override { return type == QAccessible::Name ? m_name : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override
    {
        // Taken from the parent, cell to row to table, so a table that is hidden hides its parts
        // too. Focus is cleared because only the item itself can hold it.
        QAccessible::State state = m_parent->state();
        state.focusable = false;
        state.focused = false;
        return state;
    }
    // The part's place on the screen: the text's document is drawn inside the item's padding.
    QRect rect() const override
    {
        if (!m_item || !m_item->window())
            return {};
        const QPointF origin(m_item->property("leftPadding").toReal(), m_item->property("topPadding").toReal());
        const QPointF topLeft = m_item->mapToGlobal(origin + m_area.topLeft());
        return QRectF(topLeft, m_area.size()).toAlignedRect();
    }

private:
    QAccessibleInterface *m_parent;
    QPointer<QQuickItem> m_item;
    QAccessible::Role m_role;
    QString m_name;
    QRectF m_area;
};

// Looks only at frames directly below the root, so a table nested in another frame is not found.
QTextTable *firstTableOf(QTextDocument *document)
{
    const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
    for (QTextFrame *frame : frames)
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

QString plainTextOf(const QTextTableCell &cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    // A selection over several paragraphs joins them with U+2029, which would not read as a space;
    // two paragraphs "a" and "b" become "a b".
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u' ').trimmed();
}

// Unites the boxes of the cell's text blocks, so it covers the text rather than the cell's borders
// or padding. The iterator also stops at nested frames, which have no valid block and are passed
// over.
QRectF areaOf(const QTextTableCell &cell, QAbstractTextDocumentLayout *layout)
{
    QRectF area;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (const QTextBlock block = it.currentBlock(); block.isValid())
            area |= layout->blockBoundingRect(block);
    return area;
}

} // namespace

AccessibleTextTable::~AccessibleTextTable()
{
    clear();
}

void AccessibleTextTable::clear()
{
    // The cache owns each part once it has an id; deleting them through it tells the screen readers too.
    for (QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
    m_rows.clear();
}

const QList<QAccessibleInterface *> &AccessibleTextTable::rows(QAccessibleInterface *table, QQuickItem *item,
                                                                QTextDocument *document)
{
    const QString text = item->property("text").toString();
    // The same text returns the same parts, so interfaces already handed out keep their identity
    // between calls.
    if (text == m_builtFor)
        return m_rows;
    clear();
    // Noted before the search, so a text without a table is not searched again on every call.
    m_builtFor = text;
    QTextTable *grid = document ? firstTableOf(document) : nullptr;
    if (!grid)
        return m_rows;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (int r = 0; r < grid->rows(); ++r) {
        QRectF rowArea;
        // The row's area must be known before the row is made, and the row before its cells, which
        // take it as their parent.
        for (int c = 0; c < grid->columns(); ++c)
            rowArea |= areaOf(grid->cellAt(r, c), layout);
        auto *row = new TablePart(table, item, QAccessible::Row, {}, rowArea);
        for (int c = 0; c < grid->columns(); ++c) {
            const QTextTableCell cell = grid->cellAt(r, c);
            // The first row is taken as the column headings.
            auto *part = new TablePart(row, item, r == 0 ? QAccessible::ColumnHeader : QAccessible::Cell,
                                       plainTextOf(cell), areaOf(cell, layout));
            row->children << part;
            // Asking for an id puts the part in the cache. Cells are listed before their row, so
            // clear() deletes them while the row they point to still exists.
            m_ids << QAccessible::uniqueId(part);
        }
        m_rows << row;
        m_ids << QAccessible::uniqueId(row);
    }
    return m_rows;
}
