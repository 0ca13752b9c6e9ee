#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The brands of the brand picker, given as stored raw values, with their company names, and the height
// of the list that shows them: 42 per brand and 12 more, at most 340 (seven brands without scrolling).
class BrandListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList brands READ brands WRITE setBrands NOTIFY brandsChanged)
    Q_PROPERTY(int listHeight READ listHeight NOTIFY brandsChanged)

public:
    enum Role { BrandRole = Qt::UserRole + 1, CompanyNameRole };

    using QAbstractListModel::QAbstractListModel;

    static int listHeight(qsizetype brandCount);
    // The company name of a stored brand value; the value itself when it names no brand.
    Q_INVOKABLE static QString companyNameOf(const QString &brandRawValue);

    const QStringList &brands() const { return m_brands; }
    void setBrands(const QStringList &brands);
    int listHeight() const { return listHeight(m_brands.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void brandsChanged();

private:
    QStringList m_brands;
};
