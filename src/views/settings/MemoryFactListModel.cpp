/*
 * Maps the two row roles to a fact's fields and answers an unknown role with an invalid value.
 */
#include "MemoryFactListModel.h"

#include "app/ViewValues.h"

QHash<int, QByteArray> MemoryFactListModel::roleNames() const
{
    return {{IdRole, "factId"}, {TextRole, "factText"}};
}

QVariant MemoryFactListModel::roleValue(const MemoryItem &fact, int role) const
{
    switch (role) {
    case IdRole: return ViewValues::of(fact.id);
    case TextRole: return fact.text;
    }
    return QVariant();
}
