#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// A list model whose rows are identified by their position and brought in line with new rows in place: a row
// that keeps its kind is reported changed, so the view keeps its delegate; a row of another kind is removed
// and inserted, so the view makes the delegate of its kind.
class PositionalRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    template <typename Row>
    void replaceRow(QList<Row> &rows, qsizetype i, Row row, bool sameKind)
    {
        if (sameKind) {
            rows[i] = std::move(row);
            emit dataChanged(index(int(i)), index(int(i)));
            return;
        }
        beginRemoveRows(QModelIndex(), int(i), int(i));
        rows.removeAt(i);
        endRemoveRows();
        beginInsertRows(QModelIndex(), int(i), int(i));
        rows.insert(i, std::move(row));
        endInsertRows();
    }

    // Ends the rows at `count` and appends `added` after them.
    template <typename Row>
    void endRowsWith(QList<Row> &rows, qsizetype count, QList<Row> added)
    {
        if (rows.size() > count) {
            beginRemoveRows(QModelIndex(), int(count), int(rows.size() - 1));
            rows.resize(count);
            endRemoveRows();
        }
        if (!added.isEmpty()) {
            beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + added.size() - 1));
            rows.append(std::move(added));
            endInsertRows();
        }
    }
};
