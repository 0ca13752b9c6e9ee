/*
 * Holds the rows of a models card and serves them to a view through named roles. New content
 * enters only through setRows(), which compares the new ids with the held ones position by
 * position: an equal sequence is updated row by row, and anything else replaces the list in a
 * model reset. The count signal is sent only when the number of rows differs.
 */
#include "views/providers/ProviderModelRowsModel.h"

namespace {

// The four-iterator form of std::equal also compares lengths, so lists of different size are
// unequal and neither is read past its end. Order matters: a, b and b, a do not match.
bool sameIds(const QList<ProviderModelRowsModel::Row> &a, const QList<ProviderModelRowsModel::Row> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const auto &x, const auto &y) { return x.modelId == y.modelId; });
}

} // namespace

void ProviderModelRowsModel::setRows(QList<Row> rows)
{
    if (!sameIds(rows, m_rows)) {
        // Must be worked out before the move below, which replaces m_rows and leaves rows in an
        // unspecified state.
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        // Sent after the reset has ended, so a listener that reads the count gets the new one. A
        // mere reordering resets the list but sends nothing here.
        if (countChanges)
            emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Both lists have the same length here, because sameIds() returned true, so i is valid for
        // each. Rows equal in every field are skipped and cause no view update.
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        // Without a list of roles, dataChanged tells views that any role of this row may have
        // changed. The row is stored first because views read it back through data().
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

int ProviderModelRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has children only under the invalid root index; a valid parent is one of the
    // rows and has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProviderModelRowsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid index, one out of range and one from another model, which keeps the
    // lookup in m_rows within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case ModelIdRole:
        return row.modelId;
    case SecondLineRole:
        return row.secondLine;
    case HasNicknameRole:
        return row.hasNickname;
    case IsFavoriteRole:
        return row.isFavorite;
    case SupportsVisionRole:
        return row.supportsVision;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProviderModelRowsModel::roleNames() const
{
    return {{ModelIdRole, "modelId"},
            {SecondLineRole, "secondLine"},
            {HasNicknameRole, "hasNickname"},
            {IsFavoriteRole, "isFavorite"},
            {SupportsVisionRole, "supportsVision"}};
}
