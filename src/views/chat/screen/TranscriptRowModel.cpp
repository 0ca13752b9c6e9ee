/*
 * Adds layout roles to a message model without changing its rows or their order. The added values
 * are computed on demand from a row's position and from whether it or its neighbours are user
 * messages, so nothing is stored that could go stale. What needs care is notification: when rows
 * come or go, the rows beside them must be announced again, since their own messages did not
 * change.
 */
#include "views/chat/screen/TranscriptRowModel.h"

#include "app/MessageListModel.h"

TranscriptRowModel::TranscriptRowModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
    // These are the proxy's own signals, so the count is already up to date when the source
    // handlers connected later run.
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, changed, this, &TranscriptRowModel::updateCount);
    connect(this, &QAbstractItemModel::modelReset, this, &TranscriptRowModel::updateCount);
}

void TranscriptRowModel::setSourceModel(QAbstractItemModel *source)
{
    // Without this, a model that was replaced would go on triggering signals here.
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    QIdentityProxyModel::setSourceModel(source);
    updateCount();
    if (!source)
        return;
    // Connected after the proxy's own handling, so it runs once the proxy's reset has reached its views.
    m_sourceConnections << connect(source, &QAbstractItemModel::modelReset, this, &TranscriptRowModel::resetDelivered);
    // A row that arrives or goes changes the footer of the row before it and the header and spacing of
    // the row after it.
    m_sourceConnections << connect(source, &QAbstractItemModel::rowsInserted, this,
                                   [this](const QModelIndex &, int first, int last) {
                                       // If rows 3 and 4 arrive, rows 2 and 5 are announced; the
                                       // new rows are read fresh by the views anyway.
                                       neighboursChanged(first - 1, last + 1);
                                       // For a batch, only its last row is looked at, and only
                                       // when it ends the transcript.
                                       if (last == rowCount() - 1 && isUser(last))
                                           emit messageSent();
                                   });
    m_sourceConnections << connect(source, &QAbstractItemModel::rowsRemoved, this,
                                   [this](const QModelIndex &, int first, int) { neighboursChanged(first - 1, first); });
}

QVariant TranscriptRowModel::data(const QModelIndex &index, int role) const
{
    switch (role) {
    case TopSpacingRole:
        return topSpacing(index.row());
    case ShowHeaderRole:
        return showHeader(index.row());
    case ShowFooterRole:
        return showFooter(index.row());
    case OffersRegenerateRole:
        return offersRegenerate(index.row());
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QHash<int, QByteArray> TranscriptRowModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(TopSpacingRole, "topSpacing");
    names.insert(ShowHeaderRole, "showHeader");
    names.insert(ShowFooterRole, "showFooter");
    names.insert(OffersRegenerateRole, "offersRegenerate");
    return names;
}

QVariantMap TranscriptRowModel::rowAt(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= rowCount())
        return values;
    const QModelIndex at = index(row, 0);
    const QHash<int, QByteArray> names = roleNames();
    // Read through data(), so the added roles are included with the message's own.
    for (auto name = names.begin(); name != names.end(); ++name)
        values.insert(QString::fromUtf8(name.value()), data(at, name.key()));
    return values;
}

int TranscriptRowModel::topSpacing(int row) const
{
    if (row <= 0)
        return 0;
    return isUser(row) || isUser(row - 1) ? 24 : 6;
}

bool TranscriptRowModel::showHeader(int row) const
{
    // The row test comes first so that isUser() is not asked about row -1.
    return row <= 0 || isUser(row - 1);
}

bool TranscriptRowModel::showFooter(int row) const
{
    return row >= rowCount() - 1 || isUser(row + 1);
}

bool TranscriptRowModel::offersRegenerate(int row) const
{
    return row == rowCount() - 1;
}

bool TranscriptRowModel::isUser(int row) const
{
    // Row numbers are the same in proxy and source, so the source is asked directly. A source
    // model must be set.
    return sourceModel()->index(row, 0).data(MessageListModel::IsUserRole).toBool();
}

void TranscriptRowModel::updateCount()
{
    if (m_count == rowCount())
        return;
    m_count = rowCount();
    emit countChanged();
}

// Either end may lie outside the rows, as when a message is added at the top or the end; that end
// is skipped. After the last row is removed, this is how the new last row gains its footer and
// Regenerate.
void TranscriptRowModel::neighboursChanged(int first, int last)
{
    const QList<int> roles{TopSpacingRole, ShowHeaderRole, ShowFooterRole, OffersRegenerateRole};
    for (int row : {first, last})
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, 0), roles);
}
