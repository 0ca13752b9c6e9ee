/*
 * Ties a persisted switch to its settings key; renaming the key would leave the user's earlier
 * choice unread.
 */
#include "computer/DesktopControlStore.h"

#include "platform/UserDefaults.h"

DesktopControlStore &DesktopControlStore::shared()
{
    static auto *store = new DesktopControlStore(UserDefaults::shared());
    return *store;
}

DesktopControlStore::DesktopControlStore(UserDefaults &defaults, QObject *parent)
    : PersistedSwitch(defaults, QStringLiteral("ovri_desktop_control_enabled"), false, parent)
{
}
