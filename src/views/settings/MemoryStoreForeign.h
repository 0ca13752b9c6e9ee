#pragma once

#include "chat/MemoryStore.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

// Gives QML the shared memory store (C++ keeps ownership) as the singleton MemoryStore.
struct MemoryStoreForeign {
    Q_GADGET
    QML_FOREIGN(MemoryStore)
    QML_NAMED_ELEMENT(MemoryStore)
    QML_SINGLETON

public:
    static MemoryStore *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(&MemoryStore::shared(), QJSEngine::CppOwnership);
        return &MemoryStore::shared();
    }
};
