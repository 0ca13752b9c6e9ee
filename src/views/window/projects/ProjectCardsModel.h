#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class ChatViewModel;

// The projects of the projects page, newest first, each with how many chats are filed in it ("1 chat",
// "3 chats"); the counts follow the chats as they are filed, moved or deleted.
class ProjectCardsModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)

public:
    enum Role { ChatCountRole = Qt::UserRole + 100, ChatCountTextRole };

    using QIdentityProxyModel::QIdentityProxyModel;

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

    QObject *viewModel() const;
    void setViewModel(QObject *viewModel);

    static QString chatCountText(qint64 count);

signals:
    void viewModelChanged();

private:
    void recount();

    QPointer<ChatViewModel> m_viewModel;
    QHash<QUuid, qint64> m_counts;
};
