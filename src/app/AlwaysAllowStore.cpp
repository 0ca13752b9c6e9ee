/*
 * Gives PersistedSwitch its settings key and the value true to start from, and holds the one
 * shared instance.
 */
#include "app/AlwaysAllowStore.h"

const QString AlwaysAllowStore::defaultsKey = QStringLiteral("ovri_always_allow_tool_calls");

AlwaysAllowStore &AlwaysAllowStore::shared()
{
    static auto *const instance = new AlwaysAllowStore;
    return *instance;
}

AlwaysAllowStore::AlwaysAllowStore(UserDefaults &defaults, QObject *parent)
    : PersistedSwitch(defaults, defaultsKey, true, parent)
{
}
