#pragma once

#include <QIdentityProxyModel>
#include <QtQml/qqmlregistration.h>

// The open chat's messages as transcript rows: every message role, and what each row takes from its
// neighbours: the space above it, whether it shows the model header, and whether it may show the footer
// (it ends a run of replies), and whether it offers Regenerate (it is the last message). When rows come or
// go, only the neighbours whose values change are reported.
class TranscriptRowModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    // The number of messages, for views that switch on an empty chat.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TopSpacingRole = Qt::UserRole + 1000,
        ShowHeaderRole,
        ShowFooterRole,
        OffersRegenerateRole,
    };

    explicit TranscriptRowModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_count; }
    // Every role of the row at `row` by its name; empty outside the rows.
    Q_INVOKABLE QVariantMap rowAt(int row) const;

    // Points above the message at `row`: none for the first, 24 around a user message, else 6.
    int topSpacing(int row) const;
    // The first message, and every message after a user message.
    bool showHeader(int row) const;
    // The last message, and every message followed by a user message.
    bool showFooter(int row) const;
    // The last message only: Regenerate answers the last prompt again, replacing what follows it.
    bool offersRegenerate(int row) const;

signals:
    void countChanged();
    // After a reset, once every view of this model has taken it in (rebuilt its rows): a view can then
    // place itself without its own rebuild undoing it.
    void resetDelivered();
    // The user sent a message: a user message arrived at the end.
    void messageSent();

private:
    bool isUser(int row) const;
    void neighboursChanged(int first, int last);
    void updateCount();

    QList<QMetaObject::Connection> m_sourceConnections;
    int m_count = 0;
};
