#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The model rows of a provider page's models card: id, second line, favourite and vision marks.
class ProviderModelRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    struct Row {
        QString modelId;
        QString secondLine;  // the nickname, or the text shown without one
        bool hasNickname = false;
        bool isFavorite = false;
        bool supportsVision = false;
        bool operator==(const Row &) const = default;
    };

    enum Role { ModelIdRole = Qt::UserRole + 1, SecondLineRole, HasNicknameRole, IsFavoriteRole, SupportsVisionRole };

    using QAbstractListModel::QAbstractListModel;

    // Shows `rows`: rows whose ids stay in place change in place, any other change resets the list.
    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
