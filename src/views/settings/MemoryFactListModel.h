#pragma once

#include "chat/MemoryItem.h"
#include "core/KeyedListModel.h"

// The remembered facts as the Memory page lists them, newest first. A removed fact is removed as its own
// row, so the list can let it leave while the others stay.
class MemoryFactListModel final : public KeyedListModel<MemoryItem> {
public:
    enum Role { IdRole = Qt::UserRole + 1, TextRole };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const MemoryItem &fact, int role) const override;
};
