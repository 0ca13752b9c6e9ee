#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <type_traits>
#include <utility>

// A list model over records identified by their `id` (a QUuid, a text: any value a QSet can hold).
// Replacing the whole list emits the smallest set of row signals it can find by id: removals, moves,
// insertions and changed rows, so a view keeps its delegates and scroll position; a list that changed
// beyond recognition is reset.
// Subclasses name their roles and read a row's value for a role.
template <typename Row>
class KeyedListModel : public QAbstractListModel {
public:
    using Key = std::remove_cvref_t<decltype(std::declval<const Row &>().id)>;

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

    // Replaces the whole list with a reset, whatever the rows share: for a list that stands for another
    // thing (another chat), where a view rebuilds what it shows instead of replaying every row. Returns
    // false when the new rows equal the current ones (nothing is emitted then).
    bool resetRows(const QList<Row> &rows)
    {
        if (rows == m_rows)
            return false;
        reset(rows);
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

    qsizetype indexOf(const Key &id) const
    {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).id == id)
                return i;
        }
        return -1;
    }

    // Removes the row of `id`, if there is one.
    void removeRowOf(const Key &id)
    {
        if (const qsizetype row = indexOf(id); row >= 0)
            removeRowsAt(row, 1);
    }

    // Puts `value` where it belongs in a list kept in order: above the first other row for which
    // `staysAbove` is false (the other rows must be partitioned by it). Its current row, if any, is moved
    // there and changed, or only changed when it already is there; otherwise it is inserted. The signals
    // are the ones replacing the whole list would give.
    template <typename StaysAbove>
    void placeRow(const Row &value, StaysAbove staysAbove)
    {
        const qsizetype from = indexOf(value.id);
        const auto otherAt = [&](qsizetype i) -> const Row & { return m_rows.at(from >= 0 && i >= from ? i + 1 : i); };
        qsizetype low = 0;
        qsizetype high = m_rows.size() - (from >= 0 ? 1 : 0);
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (staysAbove(otherAt(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        if (from < 0)
            return insertRowAt(low, value);
        if (low != from) {
            beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(low > from ? low + 1 : low));
            m_rows.move(from, low);
            endMoveRows();
        }
        replaceRowAt(low, value);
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

        QSet<Key> targetIds;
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
