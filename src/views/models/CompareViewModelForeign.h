#pragma once

#include "chat/CompareSlot.h"
#include "chat/CompareViewModel.h"

#include <QtQml/qqml.h>

// The comparison engine as the QML type CompareViewModel, one per compare screen; its slots as the
// uncreatable CompareSlot.
struct CompareViewModelForeign {
    Q_GADGET
    QML_FOREIGN(CompareViewModel)
    QML_NAMED_ELEMENT(CompareViewModel)
};

struct CompareSlotForeign {
    Q_GADGET
    QML_FOREIGN(CompareSlot)
    QML_NAMED_ELEMENT(CompareSlot)
    QML_UNCREATABLE("Slots belong to their comparison.")
};
