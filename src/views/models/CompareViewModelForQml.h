#pragma once

#include "chat/CompareViewModel.h"

#include <QtQml/qqmlregistration.h>

// The comparison engine as the QML type CompareViewModel, one per compare screen.
class CompareViewModelForQml : public CompareViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(CompareViewModel)

public:
    using CompareViewModel::CompareViewModel;
};
