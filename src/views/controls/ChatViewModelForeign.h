#pragma once

#include "app/ChatViewModel.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// Gives QML the shared chat view model (C++ keeps ownership) as the singleton ChatViewModel.
struct ChatViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ChatViewModel)
    QML_NAMED_ELEMENT(ChatViewModel)
    QML_SINGLETON

public:
    static ChatViewModel *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(&ChatViewModel::shared(), QJSEngine::CppOwnership);
        return &ChatViewModel::shared();
    }
};
