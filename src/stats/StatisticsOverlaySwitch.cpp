/*
 * Makes the switch on the first call, then returns that one.
 */
#include "stats/StatisticsOverlaySwitch.h"

#include "platform/UserDefaults.h"

PersistedSwitch &StatisticsOverlaySwitch::shared()
{
    static auto *instance = new PersistedSwitch(UserDefaults::shared(), key, false);
    return *instance;
}
