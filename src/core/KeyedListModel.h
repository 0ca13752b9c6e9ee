#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

// A list model over records identified by their `id` (a QUuid). Replacing the whole list emits the
// smallest set of row signals it can find by id: removals, moves, insertions and changed rows, so a
// view keeps its delegates and scroll position; a list that changed beyond recognition is reset.
// Subclasses name their roles and read a row's value for a role.
template <typename Row>
class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return QVariant();
        return roleValue(m_rows.at(index.row()), role);
    }

    const QList<Row> &rows() const { return m_rows; }

    // Returns false when the new rows equal the current ones (nothing is emitted then).
    bool setRows(const QList<Row> &rows)
    {
        if (rows == m_rows)
            return false;
        applyKeyedChanges(rows);
        return true;
    }

    void insertRowAt(qsizetype row, const Row &value)
    {
        beginInsertRows(QModelIndex(), int(row), int(row));
        m_rows.insert(row, value);
        endInsertRows();
    }

    void appendRow(const Row &value) { insertRowAt(m_rows.size(), value); }

    // Returns false when the row already held an equal value.
    bool replaceRowAt(qsizetype row, const Row &value)
    {
        if (m_rows.at(row) == value)
            return false;
        m_rows[row] = value;
        const QModelIndex changed = index(int(row));
        emit dataChanged(changed, changed);
        return true;
    }

    // Changes the row where it is kept, without copying it first, and reports it changed.
    template <typename Edit>
    void editRowInPlace(qsizetype row, Edit &&edit)
    {
        edit(m_rows[row]);
        const QModelIndex changed = index(int(row));
        emit dataChanged(changed, changed);
    }

    void removeRowsAt(qsizetype first, qsizetype count)
    {
        if (count <= 0)
            return;
        beginRemoveRows(QModelIndex(), int(first), int(first + count - 1));
        m_rows.remove(first, count);
        endRemoveRows();
    }

    qsizetype indexOf(const QUuid &id) const
    {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).id == id)
                return i;
        }
        return -1;
    }

protected:
    virtual QVariant roleValue(const Row &row, int role) const = 0;

private:
    void applyKeyedChanges(const QList<Row> &target)
    {
        // Past this many single-row steps a reset is cheaper for the view than replaying them.
        const qsizetype stepBudget = qMax<qsizetype>(64, target.size() / 4);
        qsizetype steps = 0;
        const auto overBudget = [&] { return ++steps > stepBudget; };

        QSet<QUuid> targetIds;
        targetIds.reserve(target.size());
        for (const Row &row : target)
            targetIds.insert(row.id);

        for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
            if (targetIds.contains(m_rows.at(last).id))
                continue;
            qsizetype first = last;
            while (first > 0 && !targetIds.contains(m_rows.at(first - 1).id))
                --first;
            if (overBudget())
                return reset(target);
            removeRowsAt(first, last - first + 1);
            last = first;
        }

        for (qsizetype i = 0; i < target.size(); ++i) {
            const Row &wanted = target.at(i);
            if (i < m_rows.size() && m_rows.at(i).id == wanted.id) {
                if (!(m_rows.at(i) == wanted) && overBudget())
                    return reset(target);
                replaceRowAt(i, wanted);
                continue;
            }
            if (overBudget())
                return reset(target);
            qsizetype from = i + 1;
            while (from < m_rows.size() && m_rows.at(from).id != wanted.id)
                ++from;
            if (from < m_rows.size()) {
                beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(i));
                m_rows.move(from, i);
                endMoveRows();
                replaceRowAt(i, wanted);
            } else {
                insertRowAt(i, wanted);
            }
        }
        // Left over: further copies of ids that the target holds fewer times.
        removeRowsAt(target.size(), m_rows.size() - target.size());
    }

    void reset(const QList<Row> &target)
    {
        beginResetModel();
        m_rows = target;
        endResetModel();
    }

    QList<Row> m_rows;
};
