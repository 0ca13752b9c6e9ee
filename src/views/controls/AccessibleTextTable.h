#pragma once

#include <QAccessibleInterface>
#include <QList>
#include <QString>

class QQuickItem;
class QTextDocument;

// The rows and cells of the table in a rich text (a reply's table is one text, its whole grid), as the
// nodes a screen reader walks: the text's node is the table, each row a node of it, each cell a node of its
// row named by the cell's text, the first row's cells column headers. Made again when the text changes.
class AccessibleTextTable {
public:
    AccessibleTextTable() = default;
    ~AccessibleTextTable();
    AccessibleTextTable(const AccessibleTextTable &) = delete;
    AccessibleTextTable &operator=(const AccessibleTextTable &) = delete;

    // The rows of the first table in `document`, the text of `item` whose node is `table`.
    const QList<QAccessibleInterface *> &rows(QAccessibleInterface *table, QQuickItem *item, QTextDocument *document);

private:
    void clear();

    QString m_builtFor;
    QList<QAccessibleInterface *> m_rows;
    QList<QAccessible::Id> m_ids;
};
