/*
 * Serves a list of brand strings to QML under two roles, and replaces the whole list in one model
 * reset whenever it differs.
 */
#include "views/providers/BrandListModel.h"

#include "providers/ProviderBrand.h"

#include <algorithm>

int BrandListModel::listHeight(qsizetype brandCount)
{
    // Seven brands give 42 * 7 + 12 = 306; eight would give 348 and are held at 340.
    return int(std::min<qsizetype>(42 * brandCount + 12, 340));
}

QString BrandListModel::companyNameOf(const QString &brandRawValue)
{
    // A value that names no known brand still gets a readable row: its raw text stands in for the
    // name.
    const std::optional<ProviderBrand> brand = providerBrandFromRawValue(brandRawValue);
    return brand ? companyName(*brand) : brandRawValue;
}

void BrandListModel::setBrands(const QStringList &brands)
{
    if (brands == m_brands)
        return;
    beginResetModel();
    m_brands = brands;
    endResetModel();
    emit brandsChanged();
}

int BrandListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_brands.size());
}

QVariant BrandListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &brand = m_brands.at(index.row());
    switch (role) {
    case BrandRole:
        return brand;
    case CompanyNameRole:
        return companyNameOf(brand);
    default:
        return {};
    }
}

QHash<int, QByteArray> BrandListModel::roleNames() const
{
    return {{BrandRole, "brand"}, {CompanyNameRole, "companyName"}};
}
